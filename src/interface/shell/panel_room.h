#pragma once

// Content of a panel that shapes itself to the height the panel can give it at most, so that it
// scrolls inside rather than making the panel scroll too.
class PanelRoom {
public:
    virtual void setRoom(int height) = 0;

protected:
    ~PanelRoom() = default;
};
