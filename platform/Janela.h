#pragma once
// How a window meets the screen it opens on and the fonts of the machine. The windows are laid
// out in fixed pixels for the Windows faces; on another screen or with other faces a window keeps
// its designed size where the screen holds it and otherwise shrinks to the screen with its content
// in a scroll area (reachable, never cut), and a caption wider than its control is fitted.
// The modal runner applies both to every form it opens for real.
#include <QMargins>
#include <QRect>
#include <QStringList>

class QWidget;

namespace ui {

// The window frame around the client area that the screen must also hold (the title bar).
inline constexpr QMargins kMolduraJanela{1, 30, 1, 1};

// Keeps the window's size where `area` holds it (window frame included) and moves it inside the
// area; a larger window is shrunk to the area and its content goes into a scroll area of its
// designed size. A maximised window is left as it is. Also fits the captions (fitCaptions).
void fitToScreen(QWidget* window, const QRect& area);

// Widens a placed label to its text (as self-sizing labels do), and gives a placed button or box
// the room its caption and its content need: wider where no neighbour is in the way, else a
// smaller font.
void fitCaptions(QWidget* window);

// The labels, buttons, group titles and tabs on screen in the window (the current page of a tab)
// whose caption is wider than the control: "class name: text (needed > width)"; empty when none is cut.
QStringList cutCaptions(const QWidget* window);

// The screen area the window opens on.
QRect screenArea(const QWidget* window);

} // namespace ui
