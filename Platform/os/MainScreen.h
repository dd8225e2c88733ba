// The main screen's size in pixels; 0 when there is no display.
#pragma once

namespace os {

class IMainScreen
{
public:
    virtual ~IMainScreen() = default;
    virtual int Width() = 0;
    virtual int Height() = 0;
};

IMainScreen& MainScreen();

// Installs an implementation (null: the default) and answers the one it replaces.
IMainScreen* SetMainScreen(IMainScreen* screen);

}  // namespace os
