#include "QtWindowBackend.h"

#include "CCmdTarget.h"
#include "CMenu.h"
#include "CWnd.h"
#include "Cp1251.h"
#include "IconImage.h"
#include "KeptIconStyle.h"
#include "LayerAccessible.h"
#include "LayerButton.h"
#include "LayerWindow.h"
#include "MessageBox.h"
#include "QtScreens.h"
#include "ScaledPictures.h"
#include "ServerPictures.h"
#include "SharedIcon.h"
#include "SwayPlacement.h"
#include "WindowSystem.h"
#include "X11Keyboard.h"
#include "X11Properties.h"
#include "X11Stacking.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

WindowSystem& System() {
    return WindowSystem::Instance();
}

QString Text(const CString& s) {
    return QString::fromStdString(NarrowTextToUtf8(s.c_str()));
}

QImage ToQImage(const PixelImage& image) {
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_ARGB32)
        .copy();
}

QIcon ToQIcon(HICON icon) {
    QIcon result;
    if (icon != nullptr)
        for (const PixelImage& image : icon->Images())
            result.addPixmap(QPixmap::fromImage(ToQImage(image)));
    return result;
}

// The platform's window kinds as X11 windows: a captioned dialog gets the window manager's
// frame with a close box only; a popup without a caption is a bare, frameless window.
Qt::WindowFlags FlagsFor(HWND hWnd) {
    if ((hWnd->style & WS_CAPTION) == WS_CAPTION) {
        Qt::WindowFlags flags = (hWnd->owner != nullptr ? Qt::Dialog : Qt::Window) |
                                Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (hWnd->style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        return flags;
    }
    // An owned popup (a letter tile) must be transient for its owner, which Qt gives only to
    // the transient kinds; a tool window is the one of those that window managers neither
    // centre over its owner nor focus when it maps. Its X window then declares itself an
    // ordinary one (DeclareOrdinaryWindow).
    return (hWnd->owner != nullptr ? Qt::Tool : Qt::Window) | Qt::FramelessWindowHint;
}

bool HasCaption(HWND hWnd) {
    return (hWnd->style & WS_CAPTION) == WS_CAPTION;
}

// A window's rectangle with its frame around its client area.
CRect WithFrame(const QRect& client, const QMargins& frame) {
    return CRect(client.left() - frame.left(), client.top() - frame.top(),
                 client.left() + client.width() + frame.right(),
                 client.top() + client.height() + frame.bottom());
}

QPoint Corner(const CRect& r) {
    return QPoint(r.left, r.top);
}

UINT KeyCodeOf(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_F1:
        return VK_F1;
    case Qt::Key_F4:
        return VK_F4;
    case Qt::Key_F10:
        return VK_F10;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
            return static_cast<UINT>(key);
        return 0;
    }
}

QMessageBox::Icon IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Messages Qt gives while the application starts, kept back until it is known whether it could:
// without an X display Qt gives a page of advice on plugins and ends the program with abort().
std::vector<std::pair<QtMsgType, QString>>* g_startMessages = nullptr;
QtMessageHandler g_previousHandler = nullptr;

[[noreturn]] void ExitForWantOfADisplay() {
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "Vestrel: cannot open the X display%s%s%s. Run it on an X11 desktop, or on a "
                 "Wayland desktop with XWayland; scripts/run shows it on a virtual screen.\n",
                 display.isEmpty() ? " (DISPLAY is not set" : " \"",
                 display.isEmpty() ? "" : display.constData(), display.isEmpty() ? ")" : "\"");
    std::_Exit(1);
}

void KeepStartMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg)
        ExitForWantOfADisplay();
    g_startMessages->emplace_back(type, text);
}

std::unique_ptr<QApplication> MakeApplicationOrExit(int& argc, char** argv) {
    std::vector<std::pair<QtMsgType, QString>> messages;
    g_startMessages = &messages;
    g_previousHandler = qInstallMessageHandler(KeepStartMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    g_startMessages = nullptr;
    for (const auto& [type, text] : messages)
        qt_message_output(type, QMessageLogContext(), text);
    return app;
}

} // namespace

QtWindowBackend::QtWindowBackend(const char* programPath)
    : m_qtArgv{const_cast<char*>(programPath != nullptr ? programPath : "Vestrel"), nullptr} {
    // Windows are placed at screen coordinates in pixels, which only X11 offers: on a Wayland
    // desktop Vestrel runs through XWayland, whatever the session asks Qt programs to use. Only
    // the platforms of tests without a display are taken as they are asked for.
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    if (asked != "offscreen" && asked != "minimal")
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The program reads no command line, so Qt gets none of it either: only the program's name.
    m_app = MakeApplicationOrExit(m_qtArgc, m_qtArgv.data());
    AskForKeyRepeatsWithoutReleases();
    QApplication::setStyle(new KeptIconStyle);
    QApplication::setQuitOnLastWindowClosed(false);
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    m_app->installEventFilter(this);
    // Pictures made for the screen's scale are taken where there are some (ScaledPictures.h).
    SetPictureScale(m_app->devicePixelRatio());
    m_sway = SwayPlacement::IfUnderSway();
    m_pictures = ServerPictures::IfServerTakesPixels();
    // Asked only once a screen reader (or the bridge's variable) has switched the bridge on.
    QAccessible::installFactory(&LayerAccessible::Create);
    m_screens = ArrangementOfQtScreens();
    for (QScreen* screen : QGuiApplication::screens())
        WatchScreen(screen);
    QObject::connect(m_app.get(), &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        WatchScreen(screen);
        FollowScreens();
    });
    QObject::connect(m_app.get(), &QGuiApplication::screenRemoved, this,
                     [this] { FollowScreens(); });
    QObject::connect(m_app.get(), &QGuiApplication::primaryScreenChanged, this,
                     [this] { FollowScreens(); });
    System().SetBackend(this);
}

QtWindowBackend::~QtWindowBackend() {
    System().Reset();
    // The widgets go while the X connection their pictures are held on is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    System().SetBackend(nullptr);
    m_app->removeEventFilter(this);
}

QWidget* QtWindowBackend::WidgetOf(HWND hWnd) const {
    auto it = m_widgets.find(hWnd);
    return it != m_widgets.end() ? it->second.data() : nullptr;
}

HWND QtWindowBackend::WindowOfWidget(const QWidget* widget) const {
    if (widget == nullptr)
        return nullptr;
    const auto* layer = dynamic_cast<const LayerWindow*>(widget->window());
    return layer != nullptr && System().IsWindow(layer->Handle()) ? layer->Handle() : nullptr;
}

HWND QtWindowBackend::WindowOfControl(const QWidget* widget) const {
    for (const auto& [hWnd, w] : m_widgets)
        if (w.data() == widget && hWnd->child)
            return hWnd;
    return nullptr;
}

void QtWindowBackend::WindowCreated(HWND hWnd) {
    if (!hWnd->child) {
        // A window without a caption is a letter tile, nothing but its picture: the server
        // holds that and paints it.
        auto* window =
            new LayerWindow(hWnd, FlagsFor(hWnd), HasCaption(hWnd) ? nullptr : m_pictures.get());
        if (hWnd->object != nullptr)
            window->setWindowRole(
                QString::fromLatin1(hWnd->object->GetRuntimeClass()->m_lpszClassName));
        window->setFocusPolicy(Qt::StrongFocus);
        System().SetDeviceScale(hWnd, window->devicePixelRatioF());
        // The layer says which window is active; a window manager must not hand the keyboard
        // to each owned window as it maps.
        if (hWnd->owner != nullptr)
            window->setAttribute(Qt::WA_ShowWithoutActivating);
        m_widgets[hWnd] = window;
    } else {
        QWidget* parent = WidgetOf(hWnd->parent);
        if (parent == nullptr)
            return;
        QWidget* control = nullptr;
        if (hWnd->windowClass == "BUTTON") {
            auto* button = new LayerButton(Text(hWnd->text), parent);
            button->setAutoDefault(false);
            const int id = hWnd->id;
            HWND dialog = hWnd->parent;
            QObject::connect(button, &QPushButton::clicked, button, [dialog, id, hWnd] {
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                             reinterpret_cast<LPARAM>(hWnd));
            });
            control = button;
        } else {
            auto* label = new QLabel(parent);
            if (hWnd->style & 0xF) {
                // An icon static shows the shared icon at the system's icon size.
                if (HICON icon = AfxLoadSharedIcon(hWnd->iconId))
                    if (const PixelImage* image = icon->ImageForSize(32))
                        label->setPixmap(QPixmap::fromImage(ToQImage(*image)));
            } else {
                label->setText(Text(hWnd->text));
                label->setTextFormat(Qt::PlainText);
            }
            control = label;
        }
        control->setGeometry(hWnd->rect.left, hWnd->rect.top, hWnd->rect.Width(),
                             hWnd->rect.Height());
        control->setVisible(hWnd->visible);
        m_widgets[hWnd] = control;
    }
    m_dirty.insert(hWnd);
}

void QtWindowBackend::WindowDestroyed(HWND hWnd) {
    m_dirty.erase(hWnd);
    m_covered.erase(hWnd);
    if (m_announcement && m_announcement->first == hWnd)
        m_announcement.reset();
    m_shownIcons.erase(hWnd);
    m_shownOnce.erase(hWnd);
    m_awaitingPlacement.erase(hWnd);
    std::erase(m_mirroredStacking, hWnd);
    if (QWidget* widget = WidgetOf(hWnd)) {
        m_checkingWorkArea.erase(widget);
        if (!hWnd->child) {
            widget->hide();
            widget->deleteLater();
        }
    }
    m_widgets.erase(hWnd);
}

// The X window is made when the layer window is first shown, where the layer has already placed
// it: a tile is created at its template's size and placed elsewhere before it shows, and every
// move of an existing X window costs the X server's answers to several questions.
QWidget* QtWindowBackend::CreateNativeWindow(HWND hWnd) {
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr || widget->windowHandle() != nullptr)
        return widget;
    QWidget* owner = CreateNativeWindow(hWnd->owner);
    // A dialog shows inside the work area, as the platform's dialog manager puts it there. Only
    // a window's first place puts its frame's corner where asked (Qt's later moves place it by
    // the frame Qt believes in), so the dialog is kept inside before its X window is made.
    if (HasCaption(hWnd)) {
        const QSize client(hWnd->rect.Width(), hWnd->rect.Height());
        const QPoint kept = InWorkArea(widget, ScreenPlace(hWnd->rect), client);
        System().PlacedFromOutside(hWnd, ProgramRect(kept, client));
        m_checkingWorkArea[widget] = kPlacementCorrections;
    }
    widget->setFixedSize(hWnd->rect.Width(), hWnd->rect.Height());
    widget->move(ScreenPlace(hWnd->rect));
    widget->winId();
    if (owner != nullptr)
        widget->windowHandle()->setTransientParent(owner->windowHandle());
    if (!HasCaption(hWnd)) {
        DeclareNoFrame(widget);
        LeaveUnnamed(widget);
        if (owner != nullptr)
            DeclareOrdinaryWindow(widget);
    }
    // X puts a new window on top of its siblings.
    m_mirroredStacking.insert(m_mirroredStacking.begin(), hWnd);
    m_stackingDirty = true;
    return widget;
}

void QtWindowBackend::WindowChanged(HWND hWnd) {
    m_dirty.insert(hWnd);
}
void QtWindowBackend::StackingChanged() {
    m_stackingDirty = true;
}
void QtWindowBackend::StackingReasserted() {
    m_stackingDirty = true;
}
void QtWindowBackend::WindowActivated(HWND) {
    m_activationDirty = true;
}
void QtWindowBackend::FocusChanged(HWND) {
    m_focusDirty = true;
}

void QtWindowBackend::ReassertActivation() {
    m_activationDirty = true;
    m_focusDirty = true;
}

void QtWindowBackend::Activate(QWidget* widget) {
    // sway only marks a window urgent that asks for the activation the X way. Asked that way
    // too, a window sway focuses already takes the X focus back where it lost it without sway
    // (a click that reached XWayland through the X test extension moves it to the clicked
    // window).
    if (m_sway)
        m_sway->Focus(widget);
    widget->activateWindow();
}

void QtWindowBackend::WindowPainted(HWND hWnd) {
    if (auto* window = dynamic_cast<LayerWindow*>(WidgetOf(hWnd)))
        window->ShowSurface();
}

void QtWindowBackend::Announce(HWND hWnd, const std::string& text) {
    m_announcement.emplace(hWnd, text);
}

void QtWindowBackend::ApplyWindow(HWND hWnd) {
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr)
        return;
    if (hWnd->child) {
        widget->setVisible(hWnd->visible);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(Text(hWnd->text));
        return;
    }
    if (widget->windowTitle() != Text(hWnd->text))
        widget->setWindowTitle(Text(hWnd->text));
    if (auto* layer = dynamic_cast<LayerWindow*>(widget))
        layer->SetSpokenTexts(QString::fromStdString(hWnd->accessibleName),
                              QString::fromStdString(hWnd->accessibleDescription));
    // Only a new icon is converted: Qt's pixmap cache keeps the pictures of every icon a window
    // was given, keyed by the icon, so one converted at each change of the window would stay.
    if (hWnd->bigIcon != nullptr &&
        std::exchange(m_shownIcons[hWnd], hWnd->bigIcon) != hWnd->bigIcon)
        widget->setWindowIcon(ToQIcon(hWnd->bigIcon));
    const QPoint position = ScreenPlace(hWnd->rect);
    const QSize size(hWnd->rect.Width(), hWnd->rect.Height());
    if (widget->size() != size)
        widget->setFixedSize(size);
    // sway centres a window as it maps it, and again whenever it asks the X server for a new
    // place: it is moved through sway once sway shows it, never the X way. (An X window moved
    // while hidden would report its new place before sway maps it, and that report would end the
    // wait for sway's centring, which would then count as the user's move.)
    if (widget->pos() != position && !m_sway)
        widget->move(position);
    else if (widget->pos() != position && widget->isVisible())
        m_sway->Move(widget, position);
    if (hWnd->visible && hWnd->iconic)
        widget->showMinimized();
    else if (hWnd->visible && !widget->isVisible()) {
        // Window managers drop a withdrawn window's states, so a tile hidden by Enter would
        // come back with a taskbar entry of its own.
        if (hWnd->owner != nullptr)
            MarkAsOwnedWindow(widget);
        widget->show();
        // sway centres captioned windows too.
        if (!HasCaption(hWnd) || m_sway)
            m_awaitingPlacement[hWnd] = kPlacementCorrections;
        // A window manager still letting go of the window hidden a moment ago deletes the states
        // just set (mutter through XWayland, now and then): asked for again once it is mapped,
        // they hold whatever the manager was still doing.
        if (hWnd->owner != nullptr && !m_shownOnce.insert(hWnd).second)
            AskForOwnedWindowStates(widget);
    } else if (!hWnd->visible && widget->isVisible())
        widget->hide();
}

// Others restack the program's windows too: the window manager on a click or on Alt+Tab, another
// program's request. Before restacking, the mirror takes the order the screen has for the
// windows the screen lists, each in a place the mirror gave one of them, so that the restacking
// mends what others changed and leaves alone what is where it belongs. Windows the screen does
// not list yet keep their places.
void QtWindowBackend::FollowScreenStacking() {
    std::vector<WId> ids;
    std::vector<std::size_t> places; // each id's place in the mirror
    for (std::size_t i = 0; i < m_mirroredStacking.size(); ++i)
        if (QWidget* widget = WidgetOf(m_mirroredStacking[i]);
            widget != nullptr && widget->windowHandle() != nullptr) {
            ids.push_back(widget->winId());
            places.push_back(i);
        }
    const std::vector<WId> screen = ScreenStackingTopFirst(ids);
    const std::vector<HWND> mirrored = m_mirroredStacking;
    auto next = screen.begin();
    for (std::size_t k = 0; k < ids.size(); ++k)
        if (std::find(screen.begin(), screen.end(), ids[k]) != screen.end()) {
            const auto listed = std::find(ids.begin(), ids.end(), *next++) - ids.begin();
            m_mirroredStacking[places[k]] = mirrored[places[static_cast<std::size_t>(listed)]];
        }
}

// Restacks from the lowest window whose place differs, so that a pass which only lifts windows
// to the top costs one raise each. Windows without an X window yet have no place to keep.
void QtWindowBackend::ApplyStacking() {
    std::vector<HWND> order;
    for (HWND hWnd : System().TopLevelWindows())
        if (QWidget* widget = WidgetOf(hWnd);
            widget != nullptr && widget->windowHandle() != nullptr)
            order.push_back(hWnd);
    if (m_sway) {
        std::vector<QWidget*> shown;
        for (HWND hWnd : order)
            if (QWidget* widget = WidgetOf(hWnd); widget->isVisible())
                shown.push_back(widget);
        QWidget* active = WidgetOf(System().ActiveWindow());
        m_sway->Restack(shown, active != nullptr && active->isVisible() ? active : nullptr);
        m_mirroredStacking = order;
        return;
    }
    std::size_t same = 0;
    while (same < order.size() && same < m_mirroredStacking.size() &&
           order[order.size() - 1 - same] ==
               m_mirroredStacking[m_mirroredStacking.size() - 1 - same])
        ++same;
    for (std::size_t i = order.size() - same; i-- > 0;)
        if (QWidget* widget = WidgetOf(order[i]))
            widget->raise();
    m_mirroredStacking = order;
}

void QtWindowBackend::ApplyCovering() {
    for (HWND hWnd : System().TopLevelWindows()) {
        const bool covered = System().IsCovered(hWnd);
        if (covered == m_covered.contains(hWnd))
            continue;
        if (covered)
            m_covered.insert(hWnd);
        else
            m_covered.erase(hWnd);
        // A window that is not visible is not showing anyway, and Qt said so when it hid.
        QWidget* widget = WidgetOf(hWnd);
        if (widget == nullptr || !widget->isVisible())
            continue;
        QAccessibleEvent event(widget, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }
}

void QtWindowBackend::Flush() {
    // What Qt reports of the windows while they change here is the layer's own doing.
    const QScopedValueRollback flushing(m_flushing, true);
    const std::set<HWND> dirty = std::exchange(m_dirty, {});
    // Windows shown for the first time get their X windows from the bottom up, so that X stacks
    // them as the layer does without restacking.
    const std::vector<HWND>& stacking = System().TopLevelWindows();
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it)
        if ((*it)->visible && dirty.contains(*it))
            CreateNativeWindow(*it);
    // Top-level windows map in stacking order, so that the window manager's order of the owned
    // windows of one owner is the layer's. Most stack each new window on top, and metacity and
    // mutter put an owner's windows back in the order they took them on, first one lowest,
    // whenever they raise the owner. KWin does so too, but first one highest, and it raises the
    // owner with each owned window it raises or activates (every press activates tile 41), so
    // raises cannot mend its order afterwards. i3 puts each new floating window it does not
    // focus lowest, and ignores raises. So the windows map from the bottom up, or under KWin and
    // i3 from the top down.
    std::vector<HWND> topLevels;
    bool maps = false;
    for (HWND hWnd : stacking)
        if (dirty.contains(hWnd)) {
            topLevels.push_back(hWnd);
            const QWidget* widget = WidgetOf(hWnd);
            maps = maps || (hWnd->visible && widget != nullptr && !widget->isVisible());
        }
    if (!maps || !WindowManagerPutsFirstOwnedWindowHighest())
        std::reverse(topLevels.begin(), topLevels.end());
    for (HWND hWnd : topLevels)
        ApplyWindow(hWnd);
    for (HWND hWnd : dirty)
        if (System().IsWindow(hWnd) && hWnd->child)
            ApplyWindow(hWnd);
    if (std::exchange(m_stackingDirty, false)) {
        FollowScreenStacking();
        ApplyStacking();
    }
    if (std::exchange(m_activationDirty, false)) {
        HWND active = System().ActiveWindow();
        if (QWidget* widget = WidgetOf(active); widget != nullptr && active->visible)
            Activate(widget);
    }
    if (std::exchange(m_focusDirty, false)) {
        HWND focus = System().FocusWindow();
        // A top-level window that is to hold the keyboard itself (an active tile) must be Qt's
        // focus widget too, or Qt leaves none once the window manager activates it, and a screen
        // reader follows nothing.
        if (QWidget* widget = WidgetOf(focus))
            widget->setFocus(Qt::OtherFocusReason);
    }
    if (QAccessible::isActive())
        ApplyCovering();
    // Last, so that the words are said once the tiles show and carry their new names.
    if (auto announcement = std::exchange(m_announcement, std::nullopt))
        if (auto* layer = dynamic_cast<LayerWindow*>(WidgetOf(announcement->first)))
            layer->Announce(QString::fromStdString(announcement->second));
    // Qt deletes a widget given to deleteLater only when an event loop that was running when it
    // was given returns, or when asked for. The layer's loops only ever ask Qt for events, so
    // without this the widgets of every destroyed window (each About box) would stay.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_pictures != nullptr)
        m_pictures->EndPass();
}

bool QtWindowBackend::WaitForInput() {
    Flush();
    QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    return true;
}

int QtWindowBackend::ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                                    UINT type) {
    Flush();
    QMessageBox box(IconFor(type), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    // A file's name in the text may look like markup; the box shows it as it is.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality((type & MB_SYSTEMMODAL) ? Qt::ApplicationModal : Qt::NonModal);
    if (type & MB_SYSTEMMODAL)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.winId();
    if (QWidget* ownerWidget = CreateNativeWindow(owner)) {
        box.windowHandle()->setTransientParent(ownerWidget->windowHandle());
        MarkAsOwnedWindow(&box);
    }
    bool done = false;
    QObject::connect(&box, &QMessageBox::finished, &box, [&done] { done = true; });
    box.show();
    // Other window managers centre a box over the window it belongs to; sway centres it on the
    // screen.
    if (const QWidget* ownerWidget = WidgetOf(owner); m_sway && ownerWidget != nullptr) {
        const QRect over = ownerWidget->geometry();
        m_sway->PlaceOnceMapped(&box, over.topLeft() + QPoint((over.width() - box.width()) / 2,
                                                              (over.height() - box.height()) / 2));
    }
    PublishMessageText(&box, box.text());
    box.activateWindow();
    m_openBoxes.emplace_back(owner, &box);
    m_checkingWorkArea[&box] = kPlacementCorrections;
    System().RunModalLoop([&done] { return done; });
    m_checkingWorkArea.erase(&box);
    m_openBoxes.pop_back();
    // The box held the keyboard; without a window manager nobody hands it back, so the layer's
    // active window takes it again, as on the platform.
    box.hide();
    ReassertActivation();
    return IDOK;
}

// Qt reports a window's place as the X server confirms it: where the layer put it, or where the
// window manager or the user moved it since. A window with a change of the layer's own still to
// apply keeps the layer's: that change is the newer one.
void QtWindowBackend::FollowPlacement(HWND hWnd, QWidget* widget) {
    if (m_flushing || !System().IsWindow(hWnd) || m_dirty.contains(hWnd) ||
        widget->windowHandle() == nullptr || !widget->isVisible() || widget->isMinimized())
        return;
    if (KeepInWorkArea(hWnd, widget))
        return;
    const QPoint position = widget->pos();
    const QSize size = widget->size();
    // As it maps a frameless window, a window manager may report it at places it only passes
    // through (openbox at the origin of the frame it builds, i3 off the screen) or leave it
    // where its own rules put it (i3 widens it to its least size for floating windows and
    // moves it where a title bar would have pushed it). None of that is the user's doing: the
    // window is put back where asked until a report says it stands there, a few times at most,
    // so that a manager that insists keeps its way.
    if (const auto awaiting = m_awaitingPlacement.find(hWnd);
        awaiting != m_awaitingPlacement.end()) {
        const bool asked = position == ScreenPlace(hWnd->rect) &&
                           size == QSize(hWnd->rect.Width(), hWnd->rect.Height());
        if (!asked && awaiting->second > 0) {
            --awaiting->second;
            m_dirty.insert(hWnd);
            return;
        }
        m_awaitingPlacement.erase(awaiting);
        // sway stacks the windows it mapped in an order of its own: once all stand at their
        // places, they are restacked.
        if (m_sway && m_awaitingPlacement.empty())
            m_stackingDirty = true;
    }
    System().PlacedFromOutside(hWnd, ProgramRect(position, size));
}

QPoint QtWindowBackend::ScreenPlace(const CRect& rect) const {
    return Corner(m_screens.ToScreen(rect));
}

CRect QtWindowBackend::ProgramRect(const QPoint& screenPlace, const QSize& size) const {
    return m_screens.FromScreen(CRect(screenPlace.x(), screenPlace.y(),
                                      screenPlace.x() + size.width(),
                                      screenPlace.y() + size.height()));
}

QMargins QtWindowBackend::FrameOf(const QWidget* widget) {
    if (const QMargins frame = PublishedFrame(widget); !frame.isNull())
        m_lastFrame = frame;
    return m_lastFrame;
}

QPoint QtWindowBackend::InWorkArea(const QWidget* widget, const QPoint& framePlace,
                                   const QSize& size) {
    const QMargins frame = FrameOf(widget);
    const QRect client(framePlace + QPoint(frame.left(), frame.top()), size);
    return Corner(m_screens.KeptInWorkArea(WithFrame(client, frame)));
}

// A window manager reports a dialog where it maps it before it frames it, and the frame is what
// must fit: the check is made again with each report until one comes with the frame, a few
// moves at most, so that a manager that insists on its own place keeps it. The window moves by
// as much as its frame lies outside: Qt places a framed window by the frame it believes in,
// which may lack a border, so a move by a difference is exact where a move to a place is not.
bool QtWindowBackend::KeepInWorkArea(HWND hWnd, QWidget* widget) {
    const auto checking = m_checkingWorkArea.find(widget);
    if (checking == m_checkingWorkArea.end())
        return false;
    const QMargins frame = PublishedFrame(widget);
    const bool framed = !frame.isNull();
    if (framed)
        m_lastFrame = frame;
    const CRect outer = WithFrame(widget->geometry(), frame);
    const QPoint kept = widget->pos() + Corner(m_screens.KeptInWorkArea(outer)) - Corner(outer);
    const bool moves = kept != widget->pos() && checking->second > 0;
    if (framed || !moves)
        m_checkingWorkArea.erase(checking);
    else
        --checking->second;
    if (!moves)
        return false;
    if (hWnd == nullptr) {
        widget->move(kept);
    } else {
        System().PlacedFromOutside(hWnd, ProgramRect(kept, widget->size()));
        m_dirty.insert(hWnd);
    }
    return true;
}

void QtWindowBackend::WatchScreen(QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, this, [this] { FollowScreens(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, this, [this] { FollowScreens(); });
}

void QtWindowBackend::FollowScreens() {
    const CPoint origin = m_screens.PrimaryOrigin();
    m_screens = ArrangementOfQtScreens();
    const bool originMoved = m_screens.PrimaryOrigin() != origin;
    for (HWND hWnd : System().TopLevelWindows()) {
        QWidget* widget = WidgetOf(hWnd);
        if (widget == nullptr || widget->windowHandle() == nullptr || !widget->isVisible() ||
            m_dirty.contains(hWnd))
            continue;
        const CRect outer = WithFrame(widget->geometry(), PublishedFrame(widget));
        if (HasCaption(hWnd) && !m_screens.OnAnyMonitor(outer)) {
            const QPoint kept =
                widget->pos() + Corner(m_screens.KeptInPrimaryWorkArea(outer)) - Corner(outer);
            System().PlacedFromOutside(hWnd, ProgramRect(kept, widget->size()));
            m_dirty.insert(hWnd);
        } else if (originMoved) {
            System().PlacedFromOutside(hWnd, ProgramRect(widget->pos(), widget->size()));
        }
    }
}

bool QtWindowBackend::HandToMessageBox(HWND hWnd) {
    if (hWnd->enabled)
        return false;
    for (auto it = m_openBoxes.rbegin(); it != m_openBoxes.rend(); ++it)
        if (it->first == hWnd) {
            // sway raises the window it focuses; it restacks no floating window the X way.
            if (!m_sway)
                it->second->raise();
            Activate(it->second);
            return true;
        }
    return false;
}

void QtWindowBackend::ShowSystemMenu(HWND hWnd) {
    QWidget* widget = WidgetOf(hWnd);
    WindowRecord* r = System().Record(hWnd);
    if (widget == nullptr || r == nullptr || r->systemMenu == nullptr)
        return;
    Flush();
    QMenu menu(widget);
    UINT chosen = 0;
    for (const CMenu::Item& item : r->systemMenu->Items()) {
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        const UINT id = item.id;
        QObject::connect(menu.addAction(Text(item.text)), &QAction::triggered, &menu,
                         [&chosen, id] { chosen = id; });
    }
    bool closed = false;
    QObject::connect(&menu, &QMenu::aboutToHide, &menu, [&closed] { closed = true; });
    menu.popup(widget->mapToGlobal(QPoint(0, 0)));
    System().RunModalLoop([&closed] { return closed; });
    // The action's signal follows the menu's hiding; let it arrive before reading the choice.
    QApplication::processEvents();
    if (chosen != 0)
        PostMessageA(hWnd, WM_SYSCOMMAND, chosen, 0);
}

void QtWindowBackend::BeginMove(HWND hWnd) {
    if (QWidget* widget = WidgetOf(hWnd); widget != nullptr && widget->windowHandle() != nullptr)
        widget->windowHandle()->startSystemMove();
}

bool QtWindowBackend::TranslateKey(HWND top, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const UINT vk = KeyCodeOf(key->key());
    if (vk == 0)
        return true;
    const bool release = event->type() == QEvent::KeyRelease;
    // A held key repeats its press (with a release before each where the server repeats that
    // way, which Qt marks as a repeat too); only the last release is the key coming up.
    if (release && key->isAutoRepeat())
        return true;
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool alt = modifiers & Qt::AltModifier;
    LPARAM flags = 0;
    if (modifiers & Qt::ShiftModifier || key->key() == Qt::Key_Backtab)
        flags |= KF_LAYER_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= KF_LAYER_CTRL;
    if (modifiers & Qt::MetaModifier)
        flags |= KF_LAYER_SUPER;
    if (alt)
        flags |= KF_LAYER_ALT;
    if (key->isAutoRepeat())
        flags |= KF_LAYER_REPEAT;
    HWND target = System().FocusWindow();
    if (System().TopLevelOf(target) != top)
        target = top;
    PostMessageA(target, release ? WM_KEYUP : (alt ? WM_SYSKEYDOWN : WM_KEYDOWN), vk, flags);
    return true;
}

// Input for the layer's windows goes through the layer: keys become key messages for the
// dialog keyboard interface, a click activates and raises its window (as the platform does, also
// without a window manager), and windows the layer has disabled take no input at all.
bool QtWindowBackend::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr)
        return false;
    const QEvent::Type type = event->type();
    // The window manager or the user moved or resized a window: the layer's record follows.
    if ((type == QEvent::Move || type == QEvent::Resize) && widget->isWindow()) {
        if (auto* layer = dynamic_cast<LayerWindow*>(widget))
            FollowPlacement(layer->Handle(), widget);
        else
            KeepInWorkArea(nullptr, widget); // a message box
        return false;
    }
    // Something else (the window manager) minimised or restored a window: the layer learns it.
    if (type == QEvent::WindowStateChange) {
        if (auto* layer = dynamic_cast<LayerWindow*>(widget);
            layer != nullptr && System().IsWindow(layer->Handle()))
            System().SetIconic(layer->Handle(), layer->isMinimized());
        return false;
    }
    // The window manager moved the activation (Alt+Tab, a taskbar, a title bar, a pager, another
    // program's window): the layer follows, so that the keys reach what the screen shows active.
    // Qt tells of the program losing it only once no window of the program has it any more.
    if (type == QEvent::WindowActivate && widget->isWindow()) {
        auto* layer = dynamic_cast<LayerWindow*>(widget);
        if (layer == nullptr || !System().IsWindow(layer->Handle()))
            return false;
        // sway hands the keyboard to each window it maps, whatever the window asks: the window
        // the layer holds active takes it back.
        if (m_sway && m_awaitingPlacement.contains(layer->Handle()))
            ReassertActivation();
        else if (!HandToMessageBox(layer->Handle()))
            System().ActivatedFromOutside(layer->Handle());
        return false;
    }
    if (type == QEvent::WindowDeactivate && widget->isWindow()) {
        if (QApplication::activeWindow() == nullptr)
            System().DeactivatedFromOutside();
        return false;
    }
    // The close box, a taskbar's Close and another program's request all arrive as a close.
    const bool close = type == QEvent::Close && widget->isWindow();
    const bool input = type == QEvent::KeyPress || type == QEvent::KeyRelease ||
                       type == QEvent::ShortcutOverride || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::Wheel || close;
    if (!input)
        return false;
    // The user acts on the program: whatever moves a window from now on is the user's doing.
    // Not under sway, which centres a window as it maps it whatever the user does meanwhile (a
    // key's release may reach the About box before sway has mapped it); a window sway shows is
    // moved by the user only after that.
    if (!m_sway)
        m_awaitingPlacement.clear();
    HWND top = WindowOfWidget(widget);
    if (top == nullptr)
        return false;
    if (close)
        event->ignore(); // the layer's windows close when the program destroys them
    if (!top->enabled) {
        // A click on a disabled window, or a request to close it, activates its open box.
        if ((type == QEvent::MouseButtonPress || close) && !HandToMessageBox(top)) {
            System().ActivatedBySystem(top);
            // Qt has already given the clicked window the keyboard; the layer's choice (the
            // open modal box) must win.
            ReassertActivation();
        }
        return true;
    }
    switch (type) {
    case QEvent::Close:
        PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case QEvent::ShortcutOverride:
        // Keeps Qt's own mnemonic shortcuts out: the dialog keyboard interface handles them.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return TranslateKey(top, event);
    case QEvent::MouseButtonPress: {
        System().ActivatedBySystem(top);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && widget == widget->window() &&
            top->systemMenu != nullptr) {
            PostMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return true;
        }
        if (HWND control = WindowOfControl(widget)) {
            // Only the left button focuses or presses a push button, as the platform's buttons
            // have it; Qt would focus it for any button.
            if (mouse->button() != Qt::LeftButton)
                return true;
            System().SetFocus(control);
        }
        return false;
    }
    default:
        return false;
    }
}
