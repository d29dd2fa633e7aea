#include "CPaintDC.h"

#include "CWnd.h"
#include "WindowSystem.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
    if (!WindowSystem::Instance().IsWindow(m_hWnd))
        return;
    m_context.surface = &WindowSystem::Instance().BeginPaint(m_hWnd);
    m_context.scale = WindowSystem::Instance().Record(m_hWnd)->deviceScale;
    m_hDC = &m_context;
}

CPaintDC::~CPaintDC() {
    if (m_hDC != nullptr)
        WindowSystem::Instance().EndPaint(m_hWnd);
}
