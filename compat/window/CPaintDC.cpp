/*
 * Begins a paint on construction and ends it on destruction, so the object's lifetime is the
 * paint.
 */
#include "CPaintDC.h"

#include "CWnd.h"
#include "WindowSystem.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
    if (!WindowSystem::Instance().IsWindow(m_hWnd))
        return;
    bool erase = false;
    m_context.surface = &WindowSystem::Instance().BeginPaint(m_hWnd, erase);
    m_context.scale = WindowSystem::Instance().Record(m_hWnd)->deviceScale;
    if (erase)
        m_context.eraseTo = kDialogFaceColour;
    // Set only once the paint has begun: the destructor takes null to mean there is nothing to
    // end.
    m_hDC = &m_context;
}

CPaintDC::~CPaintDC() {
    if (m_hDC == nullptr)
        return;
    // A paint that drew nothing still shows the erased background.
    if (m_context.eraseTo)
        DrawingSurface();
    WindowSystem::Instance().EndPaint(m_hWnd);
}
