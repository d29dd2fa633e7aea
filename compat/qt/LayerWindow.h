#pragma once

#include "WinTypes.h"

#include <QWidget>

// The on-screen face of one top-level layer window: it shows the surface the layer painted, and
// hands requests to close back to the layer instead of closing itself.
class LayerWindow : public QWidget {
public:
    LayerWindow(HWND hWnd, Qt::WindowFlags flags);

    HWND Handle() const { return m_hWnd; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    HWND m_hWnd;
    bool m_mapPending = false; // shown, and not yet painted since
};
