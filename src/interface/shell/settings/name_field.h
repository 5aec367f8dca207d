#pragma once

class QLineEdit;

// Keeps what the user types or pastes into `field` within the longest name allowed, cutting
// between whole characters.
void limitToName(QLineEdit& field);
