#include "app/window/WindowDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace parkhaven::app {

bool WindowDevice::OpenAddress(const std::string& address) {
    // The device has checked the address; SDL hands it to the system's opener as one argument.
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::Log::Warning(std::string("the system's browser could not be started: ") + SDL_GetError());
        return false;
    }
    return true;
}

void WindowDevice::AllowScreenSleep(bool allowed) {
    if (allowed) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

} // namespace parkhaven::app
