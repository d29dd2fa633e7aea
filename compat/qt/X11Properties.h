#pragma once

#include <QByteArray>
#include <QMargins>
#include <QString>

class QWidget;

// Publishes a message box's text on its X window as the property _VESTREL_MESSAGE_TEXT (UTF-8),
// so that tools outside the process (screen readers' bridges, display tests) can read what the
// box says. Does nothing off X11.
void PublishMessageText(QWidget* box, const QString& text);

// Keeps a window that another window owns out of taskbars, pagers and Alt+Tab lists: only the
// program's unowned window stands for it there. Must come after the X window is made and before
// it is first mapped, when window managers read the state. Does nothing off X11.
void MarkAsOwnedWindow(QWidget* window);
// The same states asked of the window manager for a window already mapped. Does nothing off X11.
void AskForOwnedWindowStates(QWidget* window);

// Tells compositing window managers that a frameless window has no frame extents at all, so they
// draw no shadow around it: the tiles abut, and each one's shadow would darken its neighbours'
// pictures. Does nothing off X11.
void DeclareNoFrame(QWidget* window);

// Declares an owned frameless window (a tile) an ordinary window rather than the utility window
// Qt makes of a transient one: it is part of what the program shows, not a tool palette. KWin
// hides the utility windows of a program that is not active, so the board would vanish whenever
// another program had the keyboard, and mutter on X11 leaves utility windows showing an old
// picture after they repaint (any Qt program's owned utility windows do so there). The window
// stays transient for its owner. Must come after the X window is made and before it is first
// mapped. Does nothing off X11.
void DeclareOrdinaryWindow(QWidget* window);

// Takes away the name Qt gives a window without a title (the program's name): a frameless
// window has no caption to show, and window managers that number the windows of one name (KWin)
// would call the control window "Vestrel <43>" in the taskbar. Must come after the X window is
// made; Qt names it again only when its title is set. Does nothing off X11.
void LeaveUnnamed(QWidget* window);

// The frame the window manager drew around a window, as it publishes it (_NET_FRAME_EXTENTS),
// in the window's own pixels, rounded out: Qt's own frame margins leave out the border of the X
// window of the frame, which openbox and icewm draw. None before it is framed, with no window
// manager, and off X11.
QMargins PublishedFrame(const QWidget* window);

// Asks the window manager to take back a demand for attention it put on a mapped window. Does
// nothing off X11.
void WithdrawAttentionDemand(QWidget* window);

// The name the running window manager gives itself (_NET_WM_NAME of its check window). Asks the X
// server each time: a window manager may replace another. Empty off X11 and with no window
// manager.
QByteArray WindowManagerName();

// Whether the running window manager stacks the owned windows of one owner with the one it took
// on first highest, as KWin does, and i3, which puts each new floating window it does not focus
// lowest, rather than lowest. Asks the X server each time: a window manager may replace another.
// False off X11 and with no window manager.
bool WindowManagerPutsFirstOwnedWindowHighest();
