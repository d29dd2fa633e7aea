// Qt's pixmap cache keeps the pictures it drew of an icon, keyed by that icon, until the cache is
// full. An icon made anew for the same picture is a new key each time: memory that stays while
// the program runs. These tests check that what the backend hands Qt again is the same icon.
#include "CWnd.h"
#include "IconImage.h"
#include "QtWindowBackend.h"
#include "WindowMessages.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtBackend : public testing::Test {
protected:
    void SetUp() override {
        // Qt's platform without a display: icons and widgets are the same there.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_backend = std::make_unique<QtWindowBackend>("memory_test");
    }

    HWND ShowDialog(HICON icon) {
        WindowRecord initial;
        initial.style = WS_CAPTION | WS_SYSMENU;
        initial.text = "Board";
        initial.rect = CRect(10, 10, 210, 110);
        HWND hWnd = WindowSystem::Instance().Create(nullptr, initial);
        hWnd->bigIcon = icon;
        WindowSystem::Instance().SetVisible(hWnd, true);
        m_backend->Flush();
        return hWnd;
    }

    static QIcon IconShownFor(HWND hWnd) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowTitle() == QString::fromLatin1(hWnd->text.c_str()))
                return widget->windowIcon();
        return {};
    }

    std::unique_ptr<QtWindowBackend> m_backend;
};

TEST_F(QtBackend, AWindowKeepsItsQtIconThroughChangesThatLeaveItsIcon) {
    IconImage icon({PixelImage(32, 32, 0xFF2040C0u), PixelImage(16, 16, 0xFF2040C0u)});
    HWND hWnd = ShowDialog(&icon);
    const QIcon shown = IconShownFor(hWnd);
    ASSERT_FALSE(shown.isNull());

    // A message box disables its owner while it is open and enables it when it goes.
    for (bool enabled : {false, true, false, true}) {
        WindowSystem::Instance().SetEnabled(hWnd, enabled);
        m_backend->Flush();
        EXPECT_EQ(IconShownFor(hWnd).cacheKey(), shown.cacheKey());
    }

    IconImage other({PixelImage(32, 32, 0xFFC04020u)});
    hWnd->bigIcon = &other;
    m_backend->WindowChanged(hWnd);
    m_backend->Flush();
    EXPECT_NE(IconShownFor(hWnd).cacheKey(), shown.cacheKey()) << "a new icon was not shown";
}

// A message box asks the application's style for its own icon and its OK button's each time.
TEST_F(QtBackend, EachMessageBoxGetsTheSameStandardIcons) {
    for (QStyle::StandardPixmap which :
         {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning,
          QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion,
          QStyle::SP_DialogOkButton}) {
        SCOPED_TRACE(which);
        const QIcon first = QApplication::style()->standardIcon(which);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(QApplication::style()->standardIcon(which).cacheKey(), first.cacheKey());
    }
}

// The layer destroys a dialog's window when it ends (the About box); its widgets must go too.
TEST_F(QtBackend, DestroyedWindowsLeaveNoWidgets) {
    const qsizetype before = QApplication::allWidgets().size();
    for (int i = 0; i < 3; ++i) {
        HWND hWnd = ShowDialog(nullptr);
        ASSERT_GT(QApplication::allWidgets().size(), before);
        WindowSystem::Instance().Destroy(hWnd);
        m_backend->Flush();
    }
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

} // namespace
