#pragma once

class QWidget;

// Puts the widgets under `root` in the order they stand on screen, as their layouts place them
// (top to bottom, left to right): the order a screen reader lists them in and the order Tab
// walks through them. Widgets are otherwise kept in the order they were made, which need not be
// where their layouts put them. With `after`, Tab goes from it to the first of them.
void followScreenOrder(QWidget& root, QWidget* after = nullptr);
