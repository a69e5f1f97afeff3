/*
 * Two small components that make engine behaviour visible to tests: one journals the hooks it
 * receives as "label:hook", the other counts the steps of a timed routine. The journal is static
 * and outlives scenes and tests, so a test clears it before the part it wants to look at.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/time/Routine.h"

namespace wf::test {

/// Writes every hook it receives, tagged with its label, into one shared journal.
class Recorder : public Component {
  public:
    std::string label;
    Ref<SceneObject> partner;
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    void Ping() { Note("ping"); }
    void Note(const std::string& what) { Journal().push_back(label + ":" + what); }

    static void Describe(ComponentInfoBuilder<Recorder>& d) {
        d.Name("Recorder");
        d.Field("label", &Recorder::label);
        d.Field("partner", &Recorder::partner);
        d.Operation("Ping", &Recorder::Ping);
    }

  protected:
    void OnCreated() override { Note("created"); }
    void OnShown() override { Note("shown"); }
    void OnFirstRun() override { Note("firstRun"); }
    void OnFrame() override { Note("frame"); }
    void OnHidden() override { Note("hidden"); }
    void OnDestroyed() override { Note("destroyed"); }
};

/// Ticks a counter from a timed routine every 0.5 s of game time.
class Ticker : public Component {
  public:
    int ticks = 0;
    static void Describe(ComponentInfoBuilder<Ticker>& d) { d.Name("Ticker"); }

  protected:
    void OnShown() override { StartRoutine(Count()); }

  private:
    Routine Count() {
        while (true) {
            // The wait comes before the count, so ticks stays 0 for the first half second and
            // reaches 2 after one second of frames.
            co_await Seconds{0.5f};
            ++ticks;
        }
    }
};

}  // namespace wf::test
