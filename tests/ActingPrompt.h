// A prompt that does something to the files when it asks a given question, as another program
// could while the question waits, then answers from its script.
#pragma once

#include <functional>

#include "platform/ScriptedPrompt.h"

namespace test {

struct ActingPrompt : platform::ScriptedPrompt {
    size_t at = 0;  // the 0-based question at which act runs
    std::function<void()> act;
    platform::PromptAnswer Message(std::string_view text, platform::PromptIcon icon,
                                   platform::PromptButtons buttons) override {
        if (asked.size() == at && act) act();
        return ScriptedPrompt::Message(text, icon, buttons);
    }
};

}  // namespace test
