/*
 * Talks to the X11 window manager in raw xcb over Qt's own connection, through window properties
 * and messages to the root window. Each X11WindowManager method fetches the connection first and
 * does nothing, or answers false, without one. Reading a property waits for the server's reply,
 * while changes and messages are only queued, so the methods that send them end with a flush. A
 * window not yet managed gets its properties written directly; a managed one is the subject of
 * requests instead.
 */
#include "platform/ui/WindowManager.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QHash>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

WindowManager* g_manager = nullptr;

// Every desktop, as _NET_WM_DESKTOP says it.
constexpr quint32 kAllDesktops = 0xFFFFFFFFu;
// _NET_WM_STATE's "add", and the source of a request: an ordinary program.
constexpr quint32 kAdd = 1;
constexpr quint32 kFromProgram = 1;

// xcb hands out replies allocated with malloc, which the caller must release with free(); a failed
// request gives a null one.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* connection()
{
    // The interface is null when Qt runs on a platform other than X11, and qGuiApp is null before
    // the application exists.
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // Each name costs one round trip, then comes from this cache, which has no lock: keep the
    // calls on one thread. A failed lookup is not stored, so the next call asks again.
    static QHash<QByteArray, xcb_atom_t> known;
    const QByteArray key(name);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(key.size()), name), nullptr), &std::free);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    if (value != XCB_ATOM_NONE)
        known.insert(key, value);
    return value;
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// A window the window manager has taken on carries WM_STATE; before that
// (not mapped yet, or withdrawn) the manager reads its properties when it
// takes it on, and ignores requests about it.
bool managed(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    // Any type is accepted, and a missing property is reported as type NONE, which counts as not
    // managed.
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, XCB_ATOM_ANY, 0, 2), nullptr), &std::free);
    return reply && reply->type != XCB_ATOM_NONE && xcb_get_property_value_length(reply.get()) > 0;
}

// The event is delivered to the root, where the window manager listens through the two
// substructure masks, while its window field names the window the request is about.
void sendToRoot(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t type, quint32 d0,
                quint32 d1 = 0, quint32 d2 = 0, quint32 d3 = 0)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = d3;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// Adds `states` to the window's _NET_WM_STATE, keeping what is there (Qt
// merges its own states into it when it maps the window).
void addStates(xcb_connection_t* c, xcb_window_t window, std::initializer_list<xcb_atom_t> states)
{
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, netWmState, XCB_ATOM_ATOM, 0, 64), nullptr),
        &std::free);
    QList<xcb_atom_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        for (uint32_t i = 0; i < reply->value_len; ++i)
            atoms.append(data[i]);
    }
    // Atoms that could not be resolved and those already present are skipped, so calling this
    // twice leaves the list unchanged. The merged list then replaces the whole property.
    for (xcb_atom_t s : states) {
        if (s != XCB_ATOM_NONE && !atoms.contains(s))
            atoms.append(s);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.constData());
}

} // namespace

WindowManager* windowManager()
{
    return g_manager;
}

void setWindowManager(WindowManager* manager)
{
    g_manager = manager;
}

void X11WindowManager::showOnEveryDesktop(QWindow* window)
{
    xcb_connection_t* c = connection();
    if (!c || !window)
        return;
    // winId() creates the native window when there is none yet, so the properties can be set
    // before the first show.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t desktop = atom(c, "_NET_WM_DESKTOP");
    const xcb_atom_t sticky = atom(c, "_NET_WM_STATE_STICKY");
    const xcb_atom_t attention = atom(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
    if (managed(c, id)) {
        const xcb_window_t root = rootOf(c);
        sendToRoot(c, root, id, desktop, kAllDesktops, kFromProgram);
        // One state message carries two states at once, which puts the source in the fourth value;
        // the desktop message above has it in the second.
        sendToRoot(c, root, id, atom(c, "_NET_WM_STATE"), kAdd, sticky, attention, kFromProgram);
    } else {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
        addStates(c, id, {sticky, attention});
    }
    xcb_flush(c);
}

bool X11WindowManager::showingDesktop()
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, rootOf(c), atom(c, "_NET_SHOWING_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    // The format and length are checked before four bytes are read as a number; a window manager
    // that does not set the property counts as not showing the desktop.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return false;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get())) != 0;
}

bool X11WindowManager::keepsHidden(QWindow* window)
{
    xcb_connection_t* c = connection();
    // Without a platform window, winId() would create one merely to answer the question, so such a
    // window is reported as not hidden.
    if (!c || !window || !window->handle())
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    // A window is viewable only when it and all its ancestors are mapped, so one whose frame alone
    // was unmapped also counts as hidden. A failed query answers false.
    return reply && reply->map_state != XCB_MAP_STATE_VIEWABLE;
}

void X11WindowManager::stopShowingDesktop()
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_window_t root = rootOf(c);
    // The request concerns the whole desktop, so the root is also the window named in it; 0 ends
    // the mode.
    sendToRoot(c, root, root, atom(c, "_NET_SHOWING_DESKTOP"), 0);
    xcb_flush(c);
}

} // namespace platform
