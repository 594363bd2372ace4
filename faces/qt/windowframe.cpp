// SPDX-License-Identifier: MIT
#include "faces/qt/windowframe.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace velmora {

namespace {

// A reply of xcb, freed with free() as xcb asks.
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
XcbReply<Reply> own(Reply* reply)
{
    return XcbReply<Reply>(reply, &std::free);
}

// The atoms of the names, all asked for before the first answer is awaited: one round trip to the
// X server, not one a name.
template <std::size_t Count>
std::array<xcb_atom_t, Count> atoms(xcb_connection_t* connection,
                                    const std::array<const char*, Count>& names)
{
    std::array<xcb_intern_atom_cookie_t, Count> cookies{};
    for (std::size_t i = 0; i < Count; ++i)
        cookies[i] = xcb_intern_atom(connection, 0,
                                     static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, Count> result{};
    for (std::size_t i = 0; i < Count; ++i) {
        const auto reply = own(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        result[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return result;
}

// The 32-bit values of a property, empty when it is not there.
std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, xcb_atom_t type, std::uint32_t count)
{
    const auto reply = own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr));
    if (reply == nullptr || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return {values, values + length};
}

// The X11 connection and its first screen; nullptr on another platform (the offscreen platform
// answers for X11 too, without a connection).
xcb_connection_t* x11Connection()
{
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

const xcb_screen_t* firstScreen(xcb_connection_t* connection)
{
    if (connection == nullptr) return nullptr;
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// The atoms of the window's state, asked of the X server once a connection: the window's state is
// read at every move and resize of the window, and an atom's number never changes while the
// server runs.
struct StateAtoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t fullScreen = XCB_ATOM_NONE;
    xcb_atom_t horizontal = XCB_ATOM_NONE;
    xcb_atom_t vertical = XCB_ATOM_NONE;
};

const StateAtoms& stateAtoms(xcb_connection_t* connection)
{
    static xcb_connection_t* askedOf = nullptr;
    static StateAtoms names;
    if (askedOf != connection) {
        const auto [state, fullScreen, horizontal, vertical] =
            atoms<4>(connection, {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN",
                                  "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"});
        names = {state, fullScreen, horizontal, vertical};
        askedOf = connection;
    }
    return names;
}

// Sends a message about `window` to the window manager, the way EWMH asks: to the root window,
// for the clients that redirect or watch its children.
void tellWindowManager(xcb_connection_t* connection, const xcb_screen_t& screen,
                       xcb_window_t window, xcb_atom_t type,
                       const std::array<std::uint32_t, 5>& data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, screen.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

}  // namespace

std::optional<QMargins> frameOfFixedWindow(QSize size)
{
    xcb_connection_t* connection = x11Connection();
    const xcb_screen_t* screen = firstScreen(connection);
    if (screen == nullptr) return std::nullopt;

    // Only a window manager that lists the request answers it.
    const auto [request, extents, supportedList] = atoms<3>(
        connection, {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED"});
    const std::vector<std::uint32_t> supported =
        cardinals(connection, screen->root, supportedList, XCB_ATOM_ATOM, 1024);
    if (request == XCB_ATOM_NONE ||
        std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    // A window like the real one (a top-level window of fixed size), made but never shown.
    QWindow probe;
    probe.setFlags(Qt::Window);
    probe.setMinimumSize(size);
    probe.setMaximumSize(size);
    probe.resize(size);
    const auto id = static_cast<xcb_window_t>(probe.winId());

    tellWindowManager(connection, *screen, id, request, {});

    const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerWait;
    for (;;) {
        const std::vector<std::uint32_t> frame =
            cardinals(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        if (frame.size() == 4)
            return QMargins(static_cast<int>(frame[0]), static_cast<int>(frame[2]),
                            static_cast<int>(frame[1]), static_cast<int>(frame[3]));
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool isFullScreenForWindowManager(const QWindow& window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) return false;
    const StateAtoms& names = stateAtoms(connection);
    const std::vector<std::uint32_t> states = cardinals(
        connection, static_cast<xcb_window_t>(window.winId()), names.state, XCB_ATOM_ATOM, 32);
    return std::find(states.begin(), states.end(), names.fullScreen) != states.end();
}

void askToLeaveFullScreen(const QWindow& window)
{
    xcb_connection_t* connection = x11Connection();
    const xcb_screen_t* screen = firstScreen(connection);
    if (screen == nullptr) return;
    const StateAtoms& names = stateAtoms(connection);
    constexpr std::uint32_t kRemove = 0;
    constexpr std::uint32_t kFromApplication = 1;
    const auto id = static_cast<xcb_window_t>(window.winId());
    tellWindowManager(connection, *screen, id, names.state,
                      {kRemove, names.fullScreen, 0, kFromApplication, 0});
    tellWindowManager(connection, *screen, id, names.state,
                      {kRemove, names.horizontal, names.vertical, kFromApplication, 0});
}

QRect clientGeometry(QPoint frameTopLeft, QSize outer, const QMargins& frame, qreal dpr)
{
    // Rounded inward: the client's corner up and its far edges down to whole logical pixels. A
    // frame side that is not a whole number of logical pixels (one device pixel at twice the
    // scale) then leaves the outer rectangle a device pixel short instead of one past it, where a
    // window placed to end at the screen's edge would lose its last row or column.
    constexpr qreal kSlack = 1e-6;  // a quotient such as 11 / 1.1 lands just above its whole value
    const auto up = [dpr](qreal devicePixels) {
        return static_cast<int>(std::ceil(devicePixels / dpr - kSlack));
    };
    const auto down = [dpr](qreal devicePixels) {
        return static_cast<int>(std::floor(devicePixels / dpr + kSlack));
    };
    const int left = up(frame.left());
    const int top = up(frame.top());
    const int right = down(outer.width() * dpr - frame.right());
    const int bottom = down(outer.height() * dpr - frame.bottom());
    return {frameTopLeft + QPoint(left, top), QSize(right - left, bottom - top)};
}

}  // namespace velmora
