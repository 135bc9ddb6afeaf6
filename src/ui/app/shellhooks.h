#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

namespace zuva::app {

// What the shell and the login ask of windows built elsewhere (overview, display configuration,
// notification settings, documentation, station dialog). Each owner sets its own members when it
// is created; an unset hook means the feature is not there yet, and the shell skips it.
struct ShellHooks
{
    // Latest-data overview: a reload for the current user (`kod` of the user whose data is shown).
    // Its columns follow administratorChanged.
    std::function<bool(int userCode)> reloadLatestData;
    // Display configuration tab: the block built from its controls ("collect"), and applying one.
    std::function<QByteArray()> currentDisplayBlock;
    std::function<void(const QByteArray &block)> applyDisplayBlock;
    std::function<void(int userCode)> loadGroupConfigurations;
    // Notification settings: the user's station list (remote mode, on the user tab).
    std::function<void(int userCode)> reloadUserStationList;
    // Documentation window: help document 0 with the user's note after login; help number n
    // (1 to 5 for the tabs, 0 otherwise) for "Pomoć"; closing it before a configuration change.
    std::function<void()> loadHelpAfterLogin;
    std::function<void(int helpNumber)> showHelp;
    std::function<void()> closeDocumentation;
    // Administrator-dependent controls of other windows (overview columns, station parameters dialog).
    std::function<void(bool administrator)> administratorChanged;
    // Detach every series of the main window's charts before the program ends.
    std::function<void()> detachCharts;
    // Service console: the clock moves the service client's log lines and messages into its two
    // memos; in transfer mode it reads the message memo's lines back.
    std::function<void(const QStringList &lines)> appendServiceLog;
    std::function<void(const QStringList &lines)> appendServiceMessages;
    std::function<QStringList()> serviceMessageLines;
};

} // namespace zuva::app
