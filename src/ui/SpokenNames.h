#pragma once
// What a screen reader says each control of a window is: its caption as the window shows it.
//
// A caption is a label laid before a box (to its left in a row, or above it in a column of a grid).
// The label is tied to its box (QLabel::setBuddy), which gives the box its spoken name and the
// caption's access key; where the label lies in another panel than its box, or the box is a list that
// takes no label, the caption becomes the box's accessible name. A date picker or a calendar button
// beside a named box is named after it; a box alone in a titled panel, or the panel's one list, takes
// the panel's title; the one list of a window no caption names takes the window's title. A box no
// caption stands by keeps the name its screen gave it. Two controls of one window that would still
// speak one name are told apart by the titled panel each sits in, or (buttons) by the tip the window
// shows over them. A button whose caption is a sign ("<", ">>|", "X", "?", "...") speaks a word for
// what it does ("Previous", "Last", "Close", "Help", "Browse").
//
// The program does this for every window as it is shown (common/Application.cpp); a screen only
// names what its window shows no caption for.

#include <QList>
#include <utility>

class QLabel;
class QWidget;

namespace vantrel {

// Names the controls of `window` (a screen inside the main window is a window of its own); what
// has a name already keeps it, so it may run again as more of the window shows.
void nameControls(QWidget* window);

// Ties a caption to its box where no layout shows the pair (a caption over a row of its own):
// the box speaks the caption, and takes its access key.
void tieCaption(QLabel* caption, QWidget* box);

// Called as any widget is shown: a window, or a screen inside the main window, is named and its Tab
// stops set (ui/TabStops.h) at once; a panel shown later in a shown window (a search panel, a view
// made when first asked for) has its window named again once the events in hand are done.
void prepareShown(QWidget* widget);

// The search pairs of a list that the window shows under no caption, each a list choosing the column
// searched and the box of the text searched: "First search column", "First search text", "Second
// search column" ...
void nameSearchPairs(const QList<std::pair<QWidget*, QWidget*>>& pairs);

} // namespace vantrel
