#include "menus/Typing.h"

#include "platform/scene/SceneObject.h"

namespace wf {

namespace {

// Characters, not bytes: a cut inside a UTF-8 sequence would show as garbage.
bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u;
}

std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (const char byte : text) count += StartsCharacter(byte) ? 1 : 0;
    return count;
}

std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if (StartsCharacter(text[end]) && seen++ == count) break;
    }
    return text.substr(0, end);
}

}  // namespace

void Typing::OnCreated() {
    if (auto* own = Owner().Get<TextWidget>()) textComp = own;
}

void Typing::OnFirstRun() {
    TakeSource();
}

void Typing::TakeSource() {
    source = Owner().Get<SoundSource>();
}

void Typing::Typer(const std::string& msg, float startTime) {
    startdelay = startTime;
    message = msg;
    // Typing may be asked for before this component's first frame.
    if (!source) TakeSource();
    StartRoutine(TypeMessage());
}

Routine Typing::TypeMessage() {
    co_await Seconds{startdelay};
    // `message` is read afresh each step: a later Typer call may have changed it meanwhile.
    for (std::size_t i = 0; i <= CharacterCount(message); ++i) {
        if (TextWidget* text = textComp.Get()) text->text = FirstCharacters(message, i);
        if (SoundSource* click = source.Get()) click->Play();
        co_await Seconds{typingDelay};
    }
}

void Typing::Describe(ComponentInfoBuilder<Typing>& d) {
    d.Name("Typing");
    d.Field("message", &Typing::message);
    d.Field("textComp", &Typing::textComp);
    d.Field("startdelay", &Typing::startdelay);
    d.Field("typingDelay", &Typing::typingDelay);
}

}  // namespace wf
