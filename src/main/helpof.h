#pragma once

#include "ui/app/shellhooks.h"
#include "ui/app/tform_pregled.h"

#include <functional>

// A window's "Pomoć": the documentation window on the topic, through the shell's hook (empty
// until the documentation is installed, and before a login).
inline std::function<void(int)> helpOf(zuva::app::TForm_pregled &window)
{
    return [&window](int topic) {
        if (window.hooks().showHelp)
            window.hooks().showHelp(topic);
    };
}
