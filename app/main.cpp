#include "QtWindowBackend.h"
#include "app/CBoardApp.h"

// The one application object, as the framework expects it: constructed before main() runs.
CBoardApp theApp;

int main(int argc, char** argv) {
    QtWindowBackend screen(argc > 0 ? argv[0] : nullptr);
    return AfxWinMain(argc, argv);
}
