#pragma once

class QWidget;

// Content of a panel that shapes itself to the height the panel can give it at most, so that it
// scrolls inside rather than making the panel scroll too.
class PanelRoom {
public:
    virtual void setRoom(int height) = 0;

protected:
    ~PanelRoom() = default;
};

// What `room` leaves for the one list in `content` that is now `listHeight` high: `room` less
// everything else `content`'s layout holds, at its current width.
int roomLeftForList(const QWidget& content, int listHeight, int room);
