#pragma once
// The codes get_key returns: characters (1..255, or code points in wide mode), small control
// codes for some keys, and the system's own codes from 57344 up for modifier combinations and
// mouse clicks. Every screen compares against these numbers.

namespace veldor {

using KeyCode = int;

// Keys with a meaning of their own.
inline constexpr KeyCode KEY_NONE = 0;
inline constexpr KeyCode KEY_CTRL_A = 1;  // a keyword pair on the entry screens
inline constexpr KeyCode KEY_CTRL_B = 2;  // F4
inline constexpr KeyCode KEY_CTRL_C = 3;  // F2, Ctrl+Shift+C
inline constexpr KeyCode KEY_RIGHT = 4;
inline constexpr KeyCode KEY_UP = 5;
inline constexpr KeyCode KEY_CTRL_F = 6;  // F5
inline constexpr KeyCode KEY_DELETE = 7;
inline constexpr KeyCode KEY_CTRL_H = 8;  // drops the heading under the cursor
inline constexpr KeyCode KEY_CTRL_ENTER = 10;
inline constexpr KeyCode KEY_WORD_LEFT = 12;
inline constexpr KeyCode KEY_ENTER = 13;
inline constexpr KeyCode KEY_CTRL_N = 14;  // F9
inline constexpr KeyCode KEY_CTRL_O = 15;
inline constexpr KeyCode KEY_ABANDON = 17;  // F1, Ctrl+Q
inline constexpr KeyCode KEY_WORD_RIGHT = 18;  // also Tab
inline constexpr KeyCode KEY_TAB = 18;
inline constexpr KeyCode KEY_LEFT = 19;
inline constexpr KeyCode KEY_CTRL_T = 20;  // F6
inline constexpr KeyCode KEY_CTRL_U = 21;  // the character picker
inline constexpr KeyCode KEY_INSERT = 22;
inline constexpr KeyCode KEY_PASTE = 22;  // Ctrl+V, when queued or played
inline constexpr KeyCode KEY_CTRL_W = 23;  // opens an entry's hypertext link
inline constexpr KeyCode KEY_DOWN = 24;
inline constexpr KeyCode KEY_CTRL_Z = 26;  // F3, Ctrl+Up
inline constexpr KeyCode KEY_ESCAPE = 27;
inline constexpr KeyCode KEY_UNDERSCORE = 95;  // F10
inline constexpr KeyCode KEY_KEYPAD_STAR = 96;
inline constexpr KeyCode KEY_TILDE = 126;  // F7, F8
inline constexpr KeyCode KEY_BACKSPACE = 127;
inline constexpr KeyCode KEY_CTRL_SHIFT_SPACE = 255;

// Alt+0 and the Alt, Alt+Shift and Alt+Ctrl letters that give no character.
inline constexpr KeyCode KEY_ALT_0 = 57344;
inline constexpr KeyCode KEY_ALT_INSERT = 57345;
inline constexpr KeyCode KEY_MOVE_BOX_UP = 57349;
inline constexpr KeyCode KEY_MOVE_BOX_DOWN = 57350;
inline constexpr KeyCode KEY_MOVE_BOX_LEFT = 57351;
inline constexpr KeyCode KEY_MOVE_BOX_RIGHT = 57352;
inline constexpr KeyCode KEY_ALT_B = 57353;
inline constexpr KeyCode KEY_ALT_F = 57354;
inline constexpr KeyCode KEY_ALT_G = 57355;
inline constexpr KeyCode KEY_ALT_H = 57356;
inline constexpr KeyCode KEY_ALT_J = 57357;
inline constexpr KeyCode KEY_ALT_K = 57358;
inline constexpr KeyCode KEY_ALT_L = 57359;
inline constexpr KeyCode KEY_ALT_M = 57360;
inline constexpr KeyCode KEY_ALT_P = 57361;
inline constexpr KeyCode KEY_ALT_Q = 57362;
inline constexpr KeyCode KEY_ALT_R = 57363;
inline constexpr KeyCode KEY_ALT_V = 57364;
inline constexpr KeyCode KEY_ALT_W = 57365;
inline constexpr KeyCode KEY_ALT_Z = 57366;
inline constexpr KeyCode KEY_ALT_SHIFT_B = 57367;
inline constexpr KeyCode KEY_ALT_SHIFT_F = 57368;
inline constexpr KeyCode KEY_ALT_SHIFT_G = 57369;
inline constexpr KeyCode KEY_ALT_SHIFT_H = 57370;
inline constexpr KeyCode KEY_ALT_SHIFT_J = 57371;
inline constexpr KeyCode KEY_ALT_SHIFT_K = 57372;
inline constexpr KeyCode KEY_ALT_SHIFT_L = 57373;
inline constexpr KeyCode KEY_ALT_SHIFT_M = 57374;
inline constexpr KeyCode KEY_ALT_SHIFT_P = 57375;
inline constexpr KeyCode KEY_ALT_SHIFT_Q = 57376;
inline constexpr KeyCode KEY_ALT_SHIFT_R = 57377;
inline constexpr KeyCode KEY_ALT_SHIFT_V = 57378;
inline constexpr KeyCode KEY_ALT_SHIFT_W = 57379;
inline constexpr KeyCode KEY_ALT_SHIFT_Z = 57380;
inline constexpr KeyCode KEY_ALT_CTRL_L = 57381;
inline constexpr KeyCode KEY_ALT_CTRL_SHIFT_L = 57382;
inline constexpr KeyCode KEY_CTRL_SHIFT_D = 57383;
inline constexpr KeyCode KEY_CTRL_SHIFT_L = 57384;
inline constexpr KeyCode KEY_MACRO_RECORD = 57385;
inline constexpr KeyCode KEY_CTRL_SHIFT_E = 57386;
inline constexpr KeyCode KEY_CTRL_SHIFT_P = 57391;
inline constexpr KeyCode KEY_CTRL_SHIFT_Y = 57395;
inline constexpr KeyCode KEY_SHIFT_END = 57398;
inline constexpr KeyCode KEY_SHIFT_PAGE_DOWN = 57399;
inline constexpr KeyCode KEY_SHIFT_PAGE_UP = 57400;
inline constexpr KeyCode KEY_ALT_CTRL_F3 = 57401;
inline constexpr KeyCode KEY_ALT_CTRL_F6 = 57408;

// Mouse, cursor and editing keys.
inline constexpr KeyCode KEY_MOUSE_CLICK = 64976;
inline constexpr KeyCode KEY_CTRL_C_PRESSED = 64978;  // Ctrl+C itself (F2 gives 3)
inline constexpr KeyCode KEY_PAGE_UP = 64979;
inline constexpr KeyCode KEY_MOUSE_DOUBLE_CLICK = 64980;
inline constexpr KeyCode KEY_HOME = 64981;
inline constexpr KeyCode KEY_END = 64982;
inline constexpr KeyCode KEY_CTRL_INSERT = 64983;
inline constexpr KeyCode KEY_ALT_END = 64984;
inline constexpr KeyCode KEY_CTRL_DELETE = 64985;
inline constexpr KeyCode KEY_CTRL_BACKSPACE = 64986;
inline constexpr KeyCode KEY_CTRL_SHIFT_H = 64987;
inline constexpr KeyCode KEY_CTRL_SHIFT_K = 64988;
inline constexpr KeyCode KEY_BOTTOM = 64989;
inline constexpr KeyCode KEY_ALT_LEFT = 64990;
inline constexpr KeyCode KEY_ALT_RIGHT = 64991;
inline constexpr KeyCode KEY_ALT_DOWN = 64992;  // also keypad + with Num Lock off
inline constexpr KeyCode KEY_ALT_UP = 64993;    // also keypad - with Num Lock off
inline constexpr KeyCode KEY_F11 = 64994;       // Ctrl+N or F9 with the function keys swapped
inline constexpr KeyCode KEY_F12 = 64995;
inline constexpr KeyCode KEY_PAGE_DOWN = 64996;  // also Ctrl+Down
inline constexpr KeyCode KEY_TOP = 64997;
inline constexpr KeyCode KEY_HELP = 64998;
inline constexpr KeyCode KEY_SHIFT_UP = 64999;
inline constexpr KeyCode KEY_SHIFT_DOWN = 65000;
inline constexpr KeyCode KEY_ALT_3 = 65001;  // also after an entry-mode switch in insert mode
inline constexpr KeyCode KEY_ALT_4 = 65002;  // also after an entry-mode switch in overwrite mode
inline constexpr KeyCode KEY_ALT_5 = 65003;
inline constexpr KeyCode KEY_ALT_6 = 65004;
inline constexpr KeyCode KEY_RESIZE = 65005;  // the screen changed size (when asked for)
inline constexpr KeyCode KEY_ALT_7 = 65007;
inline constexpr KeyCode KEY_ALT_8 = 65534;
inline constexpr KeyCode KEY_ALT_9 = 65535;

}  // namespace veldor
