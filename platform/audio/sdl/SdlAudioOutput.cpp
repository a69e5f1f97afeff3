#include "platform/audio/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "platform/audio/SilentAudioOutput.h"
#include "platform/core/Log.h"

namespace wf {

namespace {

// 512 frames is about 12 ms: short enough that a crash sounds with its hit, long enough that
// a busy frame does not starve the device.
constexpr Uint16 kBufferFrames = 512;

void Pull(void* mixer, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), frames);
}

// ALSA prints its own complaints (no card, unknown PCM...) straight to stderr, nine lines on a
// machine without sound, before SDL says the device failed; the one line below says it all.
extern "C" void DropAlsaComplaint(const char* /*file*/, int /*line*/, const char* /*function*/,
                                  int /*err*/, const char* /*format*/, ...) {}

// SDL loads ALSA itself at run time, so the handler is set through the same library by name;
// without ALSA there is nothing to quieten. The library stays loaded for the handler's sake.
void QuietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&DropAlsaComplaint);
}

std::unique_ptr<AudioOutput> Silent(const std::string& why) {
    Log::Line("Audio: no sound device (" + why + "); the game runs silent");
    return std::make_unique<SilentAudioOutput>();
}

}  // namespace

std::unique_ptr<AudioOutput> SdlAudioOutput::Open() {
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent(SDL_GetError());
    // From here on the destructor owes SDL one SDL_QuitSubSystem, device or not.
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &Pull;
    wanted.userdata = &output->mixer_;
    SDL_AudioSpec got{};
    // Only the buffer size may differ: SDL converts anything else, so Mix always sees its format.
    output->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (output->device_ == 0) {
        const std::string why = SDL_GetError();
        output.reset();
        return Silent(why);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Line("Audio: playing through " + std::string(driver ? driver : "SDL") + " with " +
              std::to_string(got.samples) + "-frame buffers");
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace wf
