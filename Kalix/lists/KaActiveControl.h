// Committing the pending edit of a form's active control before a command.
#pragma once

class TCustomForm;

// False only when the form's active control refused to store its pending
// edit; the caller then drops its command.
bool CommitActiveControl(TCustomForm* form);
