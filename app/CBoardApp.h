#pragma once

#include "CWinApp.h"

// The application object: runs the control window modally and ends when it has ended.
class CBoardApp : public CWinApp {
public:
    CBoardApp();

    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};
