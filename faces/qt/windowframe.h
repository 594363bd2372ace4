// SPDX-License-Identifier: MIT
// The frame a window manager puts around a top-level window, learnt before the window is shown, so
// that the window can be given its outer size and place from its first paint.
//
// frameOfFixedWindow(size): on X11, the frame the window manager will draw around a top-level
// window of that fixed size (minimum = maximum). Asked on a probe window that is never shown
// (EWMH _NET_REQUEST_FRAME_EXTENTS), so that the window manager's answer, which comes with a
// change of the probe's place, reaches no real window; waits for it at most kFrameAnswerWait.
// Returns the frame's widths (left, top, right, bottom) in device pixels; nullopt on another
// platform (Wayland, offscreen), without a window manager, or with one that does not support the
// request or does not answer.
//
// isFullScreenForWindowManager(window): whether the window manager lists the top-level X11 window
// as full screen (_NET_WM_STATE_FULLSCREEN on the window), whatever Qt believes its state to be.
// false on another platform.
//
// askToLeaveFullScreen(window): asks the window manager to take the window out of full screen and
// out of both maximised states (EWMH _NET_WM_STATE, remove, from an application). Qt sends nothing
// for a state it does not know the window to be in, and some window managers put a window of fixed
// size in full screen without Qt's noticing. Nothing on another platform.
//
// clientGeometry(frameTopLeft, outer, frame, dpr): the client rectangle, in Qt's logical pixels, of
// a window whose frame, `frame` device pixels wide on each side, has its top-left corner at
// frameTopLeft and the outer size `outer` (both logical). At a device-pixel ratio other than 1 the
// result is rounded inward to whole logical pixels: the frame around it never reaches past the
// outer rectangle, and falls short of it by less than a logical pixel on a side.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <chrono>
#include <optional>

class QWindow;

namespace velmora {

inline constexpr std::chrono::milliseconds kFrameAnswerWait{250};

std::optional<QMargins> frameOfFixedWindow(QSize size);

bool isFullScreenForWindowManager(const QWindow& window);

void askToLeaveFullScreen(const QWindow& window);

QRect clientGeometry(QPoint frameTopLeft, QSize outer, const QMargins& frame, qreal dpr);

}  // namespace velmora
