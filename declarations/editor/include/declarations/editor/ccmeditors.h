#pragma once

class QWidget;

// Stores the value an editor under aRoot holds typed and not yet stored (the user's typing
// reaches its field when the editor is left; a button pressed before that must not lose it).
// False when a field refused its text: it was shown and stays in its editor.
bool PostTypedValues(QWidget *aRoot);
