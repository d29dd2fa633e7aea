#include "SwayPlacement.h"

#include "SwayIpc.h"
#include "X11Properties.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>
#include <algorithm>
#include <sstream>

namespace {

// The name wlroots gives its X window manager, which sway runs for XWayland.
constexpr char kWlrootsWindowManager[] = "wlroots wm";
constexpr char kMinimumSetting[] = "floating_minimum_size";
// sway's own word for its built-in least size (75 x 50), which a session has unless its
// configuration file says otherwise.
constexpr char kBuiltInMinimum[] = "0 x 0";

// The least size the configuration file sets last, as its line gives it; sway's built-in one
// where it sets none. A least size another program set at run time is not in the file, and is
// lost.
std::string ConfiguredMinimum(SwayIpc& ipc) {
    const QJsonDocument reply = ipc.Ask(SwayIpc::Request::GetConfig);
    std::istringstream lines(reply.object().value("config").toString().toStdString());
    std::string minimum = kBuiltInMinimum;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string setting;
        if (!(words >> setting) || setting != kMinimumSetting)
            continue;
        std::string width, by, height;
        if (words >> width >> by >> height && by == "x")
            minimum = width + " x " + height;
    }
    return minimum;
}

std::string Criteria(const QWidget* window) {
    return "[id=" + std::to_string(window->winId()) + "] ";
}

// The node of a client's X window in sway's tree, searched depth first; an empty object where
// sway shows no such window.
QJsonObject NodeOf(const QJsonObject& node, qint64 window) {
    if (node.value("window").toInteger() == window)
        return node;
    for (const char* children : {"floating_nodes", "nodes"})
        for (const QJsonValue& child : node.value(children).toArray())
            if (QJsonObject found = NodeOf(child.toObject(), window); !found.isEmpty())
                return found;
    return {};
}

void CollectFloating(const QJsonObject& node, std::vector<qint64>& lowestFirst) {
    for (const QJsonValue& child : node.value("floating_nodes").toArray())
        if (const qint64 window = child.toObject().value("window").toInteger(); window != 0)
            lowestFirst.push_back(window);
    for (const QJsonValue& child : node.value("nodes").toArray())
        CollectFloating(child.toObject(), lowestFirst);
}

} // namespace

std::unique_ptr<SwayPlacement> SwayPlacement::IfUnderSway() {
    // SWAYSOCK may be left over from a session that started the program on another X server.
    if (WindowManagerName() != kWlrootsWindowManager)
        return nullptr;
    std::unique_ptr<SwayIpc> ipc = SwayIpc::Connect();
    if (!ipc)
        return nullptr;
    return std::unique_ptr<SwayPlacement>(new SwayPlacement(std::move(ipc)));
}

SwayPlacement::SwayPlacement(std::unique_ptr<SwayIpc> ipc)
    : m_ipc(std::move(ipc)), m_minimumToGiveBack(ConfiguredMinimum(*m_ipc)) {
    m_ipc->RunCommand(std::string(kMinimumSetting) + " -1 x -1");
}

SwayPlacement::~SwayPlacement() {
    m_ipc->RunCommand(std::string(kMinimumSetting) + " " + m_minimumToGiveBack);
}

// sway moves a window's whole frame, title bar and border included; a frameless window has none.
QPoint SwayPlacement::TitleBarOffset(QWidget* window) {
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QJsonObject node = NodeOf(m_ipc->Ask(SwayIpc::Request::GetTree).object(),
                                    static_cast<qint64>(window->winId()));
    const QJsonObject inside = node.value("window_rect").toObject();
    const QJsonObject titleBar = node.value("deco_rect").toObject();
    return {inside.value("x").toInt(),
            inside.value("y").toInt() + titleBar.value("height").toInt()};
}

void SwayPlacement::Move(QWidget* window, QPoint position) {
    const QPoint frame = position - TitleBarOffset(window);
    m_ipc->RunCommand(Criteria(window) + "move absolute position " + std::to_string(frame.x()) +
                      " " + std::to_string(frame.y()));
}

void SwayPlacement::Focus(QWidget* window) {
    m_ipc->RunCommand(Criteria(window) + "focus");
}

std::vector<qint64> SwayPlacement::FloatingWindowsLowestFirst() {
    std::vector<qint64> lowestFirst;
    CollectFloating(m_ipc->Ask(SwayIpc::Request::GetTree).object(), lowestFirst);
    return lowestFirst;
}

void SwayPlacement::Restack(const std::vector<QWidget*>& topFirst, QWidget* keyboard) {
    // sway's stacking of the windows given, lowest first, as it changes with each raise.
    std::vector<QWidget*> shown;
    for (const qint64 id : FloatingWindowsLowestFirst())
        for (QWidget* window : topFirst)
            if (static_cast<qint64>(window->winId()) == id)
                shown.push_back(window);
    const auto rank = [&](const QWidget* window) {
        return std::find(topFirst.begin(), topFirst.end(), window) - topFirst.begin();
    };
    std::string raises;
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
        QWidget* window = *it;
        const auto place = std::find(shown.begin(), shown.end(), window);
        if (place == shown.end())
            continue;
        const bool covered = std::any_of(place + 1, shown.end(), [&](const QWidget* above) {
            return rank(above) > rank(window) && above->geometry().intersects(window->geometry());
        });
        if (!covered)
            continue;
        shown.erase(place);
        shown.push_back(window);
        raises += Criteria(window) + "focus; ";
    }
    if (raises.empty())
        return;
    if (keyboard != nullptr)
        raises += Criteria(keyboard) + "focus";
    m_ipc->RunCommand(raises);
}

void SwayPlacement::PlaceOnceMapped(QWidget* window, QPoint position) {
    m_awaitingMap[window] = position;
    window->installEventFilter(this);
}

bool SwayPlacement::eventFilter(QObject* watched, QEvent* event) {
    const auto awaiting = m_awaitingMap.find(watched);
    if (awaiting == m_awaitingMap.end())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Hide || window->pos() == awaiting->second) {
        watched->removeEventFilter(this);
        m_awaitingMap.erase(awaiting);
    } else if (event->type() == QEvent::Move) {
        Move(window, awaiting->second);
    }
    return false;
}
