#pragma once

#include <functional>

class CException;

// Reports an exception that left a message handler, as the framework does: its text in a message
// box captioned with the application's name, with the icon and modality the exception asks for.
void AfxProcessWndProcException(const CException& e);

// Runs a handler the way the layer's message dispatch runs every handler: a CException or
// std::bad_alloc that leaves it is reported and the message counts as handled.
void AfxRunHandler(const std::function<void()>& handler);
