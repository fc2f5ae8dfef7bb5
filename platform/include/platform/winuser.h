// The window manager: windows and their procedures, messages, dialogs from resource-module
// templates, the standard controls (button, edit, combo box, list box, static, scroll bar),
// message boxes and beeps, the clipboard, help requests, resource loading and system
// colours. Headless: every window keeps the state the screen would show, which a host reads
// and drives through platform/ui_host.h.
#pragma once

#include "platform/windef.h"

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// Occupies bit 31, so a style holding it reads as a negative number once stored in a signed LONG
// such as CREATESTRUCTW::style. Test it with a mask, not with a comparison against zero.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
// Two bits, exactly WS_BORDER | WS_DLGFRAME (0x00800000 | 0x00400000). A plain (style &
// WS_CAPTION) != 0 is also true for a window with just a border; compare the masked value with
// WS_CAPTION itself.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// Extended styles live in their own word, the exStyle argument of CreateWindowExW, and their
// numbers overlap the ordinary ones: WS_EX_CONTROLPARENT and WS_TABSTOP are both 0x00010000.
// Passing one in the other's argument compiles and quietly sets a different style.
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
// Dialog styles use the low 16 bits, which each window class reads in its own way. The value 0x80
// is DS_MODALFRAME on a dialog, BS_BITMAP on a button, ES_AUTOHSCROLL on an edit control and
// SS_NOPREFIX on a static.
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_CONTROL = 0x400;
inline constexpr DWORD DS_CENTER = 0x800;
inline constexpr DWORD DS_CONTEXTHELP = 0x2000;

// Window data offsets.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
// The three DWLP offsets are zero or positive and 8 apart, one pointer-sized slot each, while the
// window's own fields above are negative. A dialog procedure's return value mainly says whether it
// handled the message, so a real result goes into this slot before it returns TRUE.
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = 8;
inline constexpr int DWLP_USER = 16;

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_DELETEITEM = 0x002D;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
// WM_SYSCOMMAND: the caption's help button (the window shows it with WS_EX_CONTEXTHELP).
inline constexpr WPARAM SC_CONTEXTHELP = 0xF180;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
// The six colour messages are consecutive, 0x0133 to 0x0138, so a range test covers them. wParam
// carries the control's device context and lParam its window; the answer is a brush handle, which
// must stay alive after the handler returns because the control paints with it.
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
// Start of the range a window class may number for itself. The control messages below (EM_, SBM_,
// BM_, CB_, STM_, LB_) all lie under 0x0400, so private messages counted from WM_USER cannot
// collide with them.
inline constexpr UINT WM_USER = 0x0400;

// Arrives in the low word of WM_ACTIVATE's wParam. Take LOWORD before comparing, as the high word
// carries the minimised state.
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// Dialog codes (WM_GETDLGCODE).
inline constexpr LRESULT DLGC_WANTARROWS = 0x1;
// These are bits to be ORed into one answer. They are typed LRESULT because a window procedure
// returns them directly.
inline constexpr LRESULT DLGC_WANTTAB = 0x2;
inline constexpr LRESULT DLGC_WANTCHARS = 0x80;
inline constexpr LRESULT DLGC_HASSETSEL = 0x8;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x10;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x20;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x40;
inline constexpr LRESULT DLGC_STATIC = 0x100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Virtual keys.
inline constexpr UINT VK_BACK = 0x08;
// Key codes belong to WM_KEYDOWN and WM_KEYUP; WM_CHAR carries characters, and the two number
// ranges overlap. VK_LEFT (0x25) is the character '%', VK_DELETE (0x2E) is '.', and VK_F1 (0x70)
// is 'p', so testing these constants in a WM_CHAR handler would catch ordinary typing.
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;  // Alt
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;

// Dialog results and standard control ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// Shared by labels that are not addressed individually, so it cannot serve to look one up. In a
// WM_COMMAND the id comes back through LOWORD as 65535, which does not compare equal to -1.
inline constexpr int IDC_STATIC = -1;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// Redraw.
inline constexpr UINT RDW_INVALIDATE = 0x1;
// Goes together with RDW_INVALIDATE, since it asks for the background of the invalidated area to
// be erased. Invalidate, erase and repaint at once is 0x1 | 0x4 | 0x100 = 0x105.
inline constexpr UINT RDW_ERASE = 0x4;
inline constexpr UINT RDW_UPDATENOW = 0x100;

// Buttons.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
// The button kinds up to BS_OWNERDRAW are numbers, not bits. BS_AUTORADIOBUTTON (0x9) &
// BS_DEFPUSHBUTTON (0x1) is nonzero, so mask with BS_TYPEMASK and compare for equality. BS_ICON
// and BS_BITMAP lie outside the mask and combine with a kind.
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr DWORD BS_ICON = 0x40;
inline constexpr DWORD BS_BITMAP = 0x80;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr WPARAM BST_INDETERMINATE = 2;
// BM_GETSTATE returns the check state in the low two bits with these flags above it. A focused,
// pressed and checked button gives 0x8 | 0x4 | 0x1 = 0xD; take & 0x3 before comparing with the
// BST_ check values.
inline constexpr LRESULT BST_PUSHED = 0x4;
inline constexpr LRESULT BST_FOCUS = 0x8;
// Notification codes travel in the high word of WM_COMMAND's wParam, with the control id in the
// low word. Because this code is 0, MAKEWPARAM(IDOK, BN_CLICKED) is simply 1, and a WM_COMMAND
// sent with a bare id reads as a click.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_SETFOCUS = 6;
inline constexpr WORD BN_KILLFOCUS = 7;

// Images (BM_SETIMAGE, STM_SETIMAGE, LoadImageW).
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0;
inline constexpr UINT LR_DEFAULTSIZE = 0x40;
// A shared image belongs to the system, so its handle must not be destroyed by the caller. An
// image loaded without this flag is the caller's to release.
inline constexpr UINT LR_SHARED = 0x8000;

// Edit controls.
inline constexpr DWORD ES_LEFT = 0x0;
inline constexpr DWORD ES_CENTER = 0x1;
inline constexpr DWORD ES_RIGHT = 0x2;
inline constexpr DWORD ES_AUTOHSCROLL = 0x80;
inline constexpr DWORD ES_READONLY = 0x800;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
// Restricts what the user can enter; text set by the program may be longer. A reader of the
// control should therefore still size its buffer from the actual text length.
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// Combo boxes.
inline constexpr DWORD CBS_SIMPLE = 0x1;
// The first three styles form a two-bit number: CBS_DROPDOWNLIST (0x3) contains the bits of both
// CBS_SIMPLE and CBS_DROPDOWN. Compare style & 0x3 for equality, as the list kind has no edit
// field and must not be taken for CBS_DROPDOWN.
inline constexpr DWORD CBS_DROPDOWN = 0x2;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x40;
inline constexpr DWORD CBS_SORT = 0x100;
// Matters for owner-drawn boxes: without it the box keeps the value passed for an item as its item
// data instead of copying a string, and text queries have no string to return.
inline constexpr DWORD CBS_HASSTRINGS = 0x200;
inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
// The message has no room for a buffer size, so the caller must ask CB_GETLBTEXTLEN first and
// provide that length plus one for the terminator. The list box pair LB_GETTEXTLEN and LB_GETTEXT
// works the same way.
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
// Matches the beginning of an item, so searching for "A4" may stop at "A4 Small".
// CB_FINDSTRINGEXACT compares the whole string.
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
// Index 0 is a valid item, so test results against CB_ERR, not for zero. For CB_GETITEMDATA the
// value is ambiguous: an item whose stored data is -1 gives the same answer as a bad index.
inline constexpr LRESULT CB_ERR = -1;
inline constexpr LRESULT CB_ERRSPACE = -2;
// Combo box and list box codes overlap without agreeing: 4 is CBN_KILLFOCUS here but LBN_SETFOCUS
// for a list box. A WM_COMMAND handler must identify the control before it interprets the code.
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;
// The id of the edit field inside a combo box with an edit field.
inline constexpr int COMBO_EDIT_ID = 1001;

// List boxes.
inline constexpr DWORD LBS_NOTIFY = 0x1;
// List box style bits differ from the combo box ones. LBS_SORT (0x2) has the value of
// CBS_DROPDOWN, and LBS_HASSTRINGS (0x40) that of CBS_AUTOHSCROLL, so styles cannot be carried
// over between the two classes.
inline constexpr DWORD LBS_SORT = 0x2;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x10;
inline constexpr DWORD LBS_HASSTRINGS = 0x40;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x100;
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr LRESULT LB_ERR = -1;
inline constexpr LRESULT LB_ERRSPACE = -2;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// Static controls.
inline constexpr DWORD SS_LEFT = 0x0;
// The kinds are numbers under SS_TYPEMASK, as with buttons: SS_ICON (0x3) holds the bits of
// SS_CENTER and SS_RIGHT. The flags from SS_NOPREFIX upward lie outside the mask and can be added
// to a kind.
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
inline constexpr DWORD SS_ICON = 0x3;
inline constexpr DWORD SS_BITMAP = 0xE;
inline constexpr DWORD SS_OWNERDRAW = 0xD;
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr DWORD SS_CENTERIMAGE = 0x200;
inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;

// Scroll bars (the control, SB_CTL) and the scroll codes of WM_HSCROLL / WM_VSCROLL.
inline constexpr DWORD SBS_HORZ = 0x0;
inline constexpr DWORD SBS_VERT = 0x1;
// Selects which scroll bar of a window the functions below act on: one of its own two bars, or the
// window itself as a scroll bar control with SB_CTL. It is separate from the SB_ codes that
// follow, where 0 to 2 mean line and page steps.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
// Horizontal names repeat the vertical numbers, for example SB_LINEUP and SB_LINELEFT are both 0.
// One handler can serve both directions, but a switch listing both names of a pair would not
// compile, as the case labels would be duplicates.
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
// For the two thumb codes the position comes in the high word of wParam, which holds 16 bits.
// Position 70000 would arrive as 70000 - 65536 = 4464, so larger ranges need GetScrollInfo with
// SIF_TRACKPOS.
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;
inline constexpr UINT SBM_SETPOS = 0x00E0;
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETRANGE = 0x00E2;
inline constexpr UINT SBM_GETRANGE = 0x00E3;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;
inline constexpr UINT SIF_RANGE = 0x1;
inline constexpr UINT SIF_PAGE = 0x2;
inline constexpr UINT SIF_POS = 0x4;
inline constexpr UINT SIF_TRACKPOS = 0x10;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
// The caller sets cbSize to the size of the record and fMask to the SIF_ fields it wants set or
// read. Fields not named in fMask are left out of the transfer.
struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  // The page size shortens the reachable range: the last position is nMax - nPage + 1 when nPage
  // is above 0. With a range of 0 to 99 and a page of 10 the thumb stops at 90.
  UINT nPage;
  int nPos;
  // Output of a query while the thumb is being dragged; it has no effect when the record is used
  // to set the bar.
  int nTrackPos;
};

// Owner drawing.
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
// The ODA_ values say why drawing is requested and the ODS_ values what the item looks like now.
// Both are bit sets, so test them with masks: a selected item with the focus has the state 0x1 |
// 0x10 = 0x11.
inline constexpr UINT ODA_DRAWENTIRE = 0x1;
inline constexpr UINT ODA_SELECT = 0x2;
inline constexpr UINT ODA_FOCUS = 0x4;
inline constexpr UINT ODS_SELECTED = 0x1;
inline constexpr UINT ODS_GRAYED = 0x2;
inline constexpr UINT ODS_DISABLED = 0x4;
inline constexpr UINT ODS_CHECKED = 0x8;
inline constexpr UINT ODS_FOCUS = 0x10;
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;
// lParam of WM_DRAWITEM points to this record, sent to the owner of the control. The device
// context is borrowed: objects selected into hDC must be swapped back before the handler returns,
// and drawing should stay within rcItem.
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;  // (UINT)-1 for an empty list box or combo box
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
// Here the owner writes the answer, the item's size, into the record. There is no window handle in
// it, so the control is recognised by CtlID. For a fixed-height control in a dialog the request
// comes while the control is being created, before WM_INITDIALOG, so it cannot rely on state set
// up there.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};

// lParam of WM_CREATE points to this record. Its fields are the arguments of CreateWindowExW in
// reverse order, which puts cy before cx and y before x; positional initialisation in the usual
// order would swap them.
struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

// Notifications.
struct NMHDR {
  // The header starts every WM_NOTIFY record. A control that reports more puts its own fields
  // after it, so read code first and cast lParam to the longer type according to it.
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// Help.
inline constexpr int HELPINFO_WINDOW = 1;
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  // Typed HANDLE because iContextType decides what it refers to; it may be cast to HWND when the
  // type is HELPINFO_WINDOW.
  HANDLE hItemHandle;  // the control's window
  ULONG_PTR dwContextId;
  POINT MousePos;
};
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
inline constexpr UINT HELP_CONTEXTMENU = 0x000A;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT HELP_WM_HELP = 0x000C;

// Message boxes.
inline constexpr UINT MB_OK = 0x0;
// The box type, icon and default button occupy separate hex digits, one choice from each ORed
// together. Yes/No with a question icon and the second button as default is 0x4 | 0x20 | 0x100 =
// 0x124.
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Icons are numbers within this mask: MB_ICONEXCLAMATION (0x30) has the bits of MB_ICONHAND and
// MB_ICONQUESTION, so compare type & MB_ICONMASK for equality.
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;

// Clipboard formats.
inline constexpr UINT CF_TEXT = 1;
// Text in 16-bit characters ending with a zero character, whereas CF_TEXT holds 8-bit characters.
// A reader must cast the block to match the format it asked for.
inline constexpr UINT CF_UNICODETEXT = 13;

// System colours (the classic scheme).
inline constexpr int COLOR_SCROLLBAR = 0;
// These are indices for GetSysColor and GetSysColorBrush, not colours; passing one as a COLORREF
// compiles, but names a nearly black colour.
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;

// DrawIconEx flags.
inline constexpr UINT DI_NORMAL = 0x3;

extern "C" {

// Windows. The class names are "BUTTON", "EDIT", "COMBOBOX", "LISTBOX", "STATIC",
// "SCROLLBAR", "#32770" (dialog) and those of commctrl.h.
QD_PLATFORM_API HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style,
                                     int x, int y, int width, int height, HWND parent,
                                     HMENU idOrMenu, HINSTANCE instance, LPVOID parameter);
// The window receives WM_DESTROY and then WM_NCDESTROY as its last message. State kept in
// GWLP_USERDATA is best released at the latter, since messages may still arrive between the two.
QD_PLATFORM_API BOOL DestroyWindow(HWND window);
QD_PLATFORM_API BOOL IsWindow(HWND window);
// Runs the window procedure before returning, so lParam may point to the caller's local variables.
// A posted message is handled later, when such variables may be gone.
QD_PLATFORM_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posted messages are delivered by the modal loop (or platform::ui::DeliverPosted) before
// the next host action.
QD_PLATFORM_API BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Used by a replacement window procedure to pass messages on to the procedure that
// SetWindowLongPtrW returned when GWLP_WNDPROC was replaced.
QD_PLATFORM_API LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam);
QD_PLATFORM_API LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
QD_PLATFORM_API LONG_PTR GetWindowLongPtrW(HWND window, int index);
// Returns the previous value, which may itself be 0, so a zero result alone does not prove
// failure.
QD_PLATFORM_API LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
QD_PLATFORM_API HWND GetParent(HWND window);
QD_PLATFORM_API HWND GetWindow(HWND window, UINT relation);
QD_PLATFORM_API HWND GetDesktopWindow();
QD_PLATFORM_API BOOL IsChild(HWND parent, HWND window);
QD_PLATFORM_API int GetWindowTextW(HWND window, LPWSTR text, int capacity);
// The length leaves out the terminator, while the capacity given to GetWindowTextW includes it.
// Allocate length + 1, or the last character is cut off.
QD_PLATFORM_API int GetWindowTextLengthW(HWND window);
QD_PLATFORM_API BOOL SetWindowTextW(HWND window, LPCWSTR text);
QD_PLATFORM_API BOOL EnableWindow(HWND window, BOOL enable);  // result: was it disabled
QD_PLATFORM_API BOOL IsWindowEnabled(HWND window);
QD_PLATFORM_API BOOL ShowWindow(HWND window, int command);  // result: was it visible
QD_PLATFORM_API BOOL IsWindowVisible(HWND window);
QD_PLATFORM_API HWND SetFocus(HWND window);
// Bit 15 set while the key is held (the host's key presses hold VK_SHIFT, VK_CONTROL and
// VK_MENU).
QD_PLATFORM_API SHORT GetKeyState(int key);
QD_PLATFORM_API HWND GetFocus();
QD_PLATFORM_API HWND GetActiveWindow();
QD_PLATFORM_API BOOL GetWindowRect(HWND window, LPRECT rect);  // screen coordinates
QD_PLATFORM_API BOOL GetClientRect(HWND window, LPRECT rect);
// For a child window x and y count from the parent's client area, unlike the screen coordinates of
// GetWindowRect. With the parent's client area at (100, 50), a child at (10, 20) reports left 110
// and top 70, which must be converted before being passed back.
QD_PLATFORM_API BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
QD_PLATFORM_API BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
QD_PLATFORM_API BOOL UpdateWindow(HWND window);
QD_PLATFORM_API BOOL RedrawWindow(HWND window, const RECT* rect, void* region, UINT flags);
QD_PLATFORM_API HDC GetDC(HWND window);  // null: the screen (an information context)
// Pairs with GetDC; a context made by CreateDCW or CreateCompatibleDC goes to DeleteDC instead.
QD_PLATFORM_API int ReleaseDC(HWND window, HDC dc);
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// Dialogs.
QD_PLATFORM_API HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent,
                                        DLGPROC procedure, LPARAM parameter);
// Modal: returns when the dialog calls EndDialog (see platform/ui_host.h for how a host
// drives the dialog meanwhile); -1 when the dialog cannot be created.
QD_PLATFORM_API INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent,
                                        DLGPROC procedure, LPARAM parameter);
// Marks the dialog as finished and lets the procedure run on; the modal call returns the result
// afterwards. Avoid -1 as a result, since DialogBoxParamW uses it for a dialog that could not be
// created.
QD_PLATFORM_API BOOL EndDialog(HWND dialog, INT_PTR result);
// This is the window procedure that calls the dialog procedure. Calling it from a dialog procedure
// for an unhandled message would recurse; return FALSE there instead.
QD_PLATFORM_API LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
QD_PLATFORM_API HWND GetDlgItem(HWND dialog, int id);
QD_PLATFORM_API int GetDlgCtrlID(HWND window);
QD_PLATFORM_API LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam,
                                            LPARAM lParam);
QD_PLATFORM_API BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
QD_PLATFORM_API UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int capacity);
QD_PLATFORM_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// 0 is both a valid number and the failure result, so check translated. A negative number comes
// back in the unsigned type: -5 reads as 4294967291 until cast to int.
QD_PLATFORM_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
QD_PLATFORM_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
QD_PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
// Clears every button whose id lies in first to last and then checks one, so the ids of a radio
// group must be consecutive with no unrelated button between them.
QD_PLATFORM_API BOOL CheckRadioButton(HWND dialog, int first, int last, int checked);
// Converts dialog units to pixels in place: a quarter of the average character width across, an
// eighth of the character height down. With a 6 by 13 font, 50 units across are 50 * 6 / 4 = 75
// pixels and 16 units down are 16 * 13 / 8 = 26.
QD_PLATFORM_API BOOL MapDialogRect(HWND dialog, LPRECT rect);
QD_PLATFORM_API LONG GetDialogBaseUnits();
QD_PLATFORM_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
QD_PLATFORM_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Scroll bars.
QD_PLATFORM_API int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
QD_PLATFORM_API int GetScrollPos(HWND window, int bar);
QD_PLATFORM_API BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
QD_PLATFORM_API BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
QD_PLATFORM_API int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
QD_PLATFORM_API BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);

// Message boxes and beeps: recorded for the host, answered by it (platform/ui_host.h).
QD_PLATFORM_API int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
QD_PLATFORM_API BOOL MessageBeep(UINT type);

// Clipboard. SetClipboardData takes over a global block (GlobalAlloc, GMEM_MOVEABLE).
QD_PLATFORM_API BOOL OpenClipboard(HWND owner);
QD_PLATFORM_API BOOL CloseClipboard();
// Call it between OpenClipboard and SetClipboardData: it frees the old contents and makes the
// opening window the owner.
QD_PLATFORM_API BOOL EmptyClipboard();
// On success the block belongs to the clipboard and must not be freed by the caller; on a null
// result it is still the caller's to free.
QD_PLATFORM_API HANDLE SetClipboardData(UINT format, HANDLE data);
// The returned handle stays the clipboard's property. Copy the data out before CloseClipboard and
// do not free it.
QD_PLATFORM_API HANDLE GetClipboardData(UINT format);
QD_PLATFORM_API BOOL IsClipboardFormatAvailable(UINT format);

// Help: recorded for the host with the context id the request resolves to
// (platform/ui_host.h). For HELP_WM_HELP and HELP_CONTEXTMENU the data is a table of
// (control id, context id) pairs ended by (0, 0).
QD_PLATFORM_API BOOL WinHelpW(HWND window, LPCWSTR helpFile, UINT command, ULONG_PTR data);

// Resources of a resource module (a module loaded with LoadLibraryW).
QD_PLATFORM_API int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int capacity);
QD_PLATFORM_API HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// The bitmap belongs to the caller, who releases it with DeleteObject once no context has it
// selected.
QD_PLATFORM_API HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
QD_PLATFORM_API HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width,
                                  int height, UINT flags);
QD_PLATFORM_API BOOL DestroyIcon(HICON icon);
QD_PLATFORM_API BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                                HBRUSH flickerFreeBrush, UINT flags);

// System colours and brushes; rectangles.
QD_PLATFORM_API DWORD GetSysColor(int index);
// The brush is owned by the system and must not be passed to DeleteObject.
QD_PLATFORM_API HBRUSH GetSysColorBrush(int index);
QD_PLATFORM_API int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
QD_PLATFORM_API int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Inverting the same rectangle twice restores the pixels. DrawFocusRect works the same way, so a
// second call with equal coordinates removes the focus frame.
QD_PLATFORM_API BOOL InvertRect(HDC dc, const RECT* rect);
QD_PLATFORM_API BOOL DrawFocusRect(HDC dc, const RECT* rect);
QD_PLATFORM_API BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
// Moves each side by the given amount, so the width changes by twice dx: (10, 10, 20, 20) with dx
// = dy = 2 becomes (8, 8, 22, 22). Negative values shrink the rectangle.
QD_PLATFORM_API BOOL InflateRect(LPRECT rect, int dx, int dy);
QD_PLATFORM_API BOOL OffsetRect(LPRECT rect, int dx, int dy);
QD_PLATFORM_API BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b);
// The right and bottom edges are outside. For a rectangle from 10 to 20, x = 19 is a hit and x =
// 20 is not, so adjacent rectangles do not both claim a point.
QD_PLATFORM_API BOOL PtInRect(const RECT* rect, POINT point);
QD_PLATFORM_API BOOL IsRectEmpty(const RECT* rect);

}  // extern "C"
