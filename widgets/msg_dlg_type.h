#pragma once

// The kinds of message and question boxes; the kind fixes the icon and the caption a box gets
// when the caller gives none.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
