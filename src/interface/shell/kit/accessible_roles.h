#pragma once

class QString;

// What screen readers are told the companion's widgets are. Qt calls a plain frame a "frame",
// the role of a window, and a plain top-level widget a nameless "filler"; a screen reader then
// takes the bubble for an inactive window and drops every focus change inside it. Installed once
// for the whole application, before any window shows:
// - a top-level plain widget is the window, named by its title and active while it has focus;
// - a frame that is not a window is a group of controls;
// - the speech bubble and a NoticeRow are notifications, which screen readers announce as they
//   appear;
// - a label marked as a panel's title is a heading, a painted TabularLabel a label;
// - the progress bar is a progress bar with its value;
// - a ChoiceButton is one choice of several, a radio button;
// - a FoldButton is a button that is expanded or collapsed.
void installAccessibleRoles();

// The name a screen reader reads for a visible text: the text without its decorative emoji
// ("⚙️ Ajustes" reads "Ajustes"), with the spaces around them trimmed.
QString accessibleText(const QString& text);
