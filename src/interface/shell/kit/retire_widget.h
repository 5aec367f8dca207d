#pragma once

class QWidget;

// Takes `widget` off the screen at once and deletes it once control is back in the event loop.
// A widget replaced while an event is handled (a click on it, a screen reader's question about
// it, a bubble closing the panel it sits in) must outlive that event: whoever handles it may
// still hold it.
void retireWidget(QWidget* widget);
