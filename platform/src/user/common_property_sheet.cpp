// The common property-sheet service: runs a printer interface's property-sheet function
// through its reasons and shows the pages it adds (see compstui.h).
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/compstui.h"
#include "platform/kernel32.h"
#include "platform/text.h"

namespace {

// Drives a property-sheet function through its reasons: INIT, in which it adds pages through
// Callback, then GET_INFO_HEADER, and DESTROY at the end. Between the last two, the collected
// pages are shown in one sheet by PropertySheetW. A Service holds the state of one run, and its
// address is the handle the function passes back to Callback. It is listed in Services for the
// length of the run, which is how Callback tells a valid handle from a stale one.
constexpr size_t kMostPages = 64;

struct AddedPage {
  HPROPSHEETPAGE page;
};

struct Service {
  PFNPROPSHEETUI function = nullptr;
  PROPSHEETUI_INFO info{};
  // Each page is allocated on its own because its address is the handle given to the function; it
  // must not move when the vector grows.
  std::vector<std::unique_ptr<AddedPage>> pages;
};

std::unordered_set<Service*>& Services() {
  static auto* services = new std::unordered_set<Service*>();
  return *services;
}

bool Owns(Service* s, HANDLE handle) {
  if (handle == s) return true;
  for (const auto& p : s->pages) {
    if (p.get() == handle) return true;
  }
  return false;
}

LONG_PTR Callback(HANDLE comPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2) {
  auto* s = static_cast<Service*>(comPropSheet);
  // The pointer is only compared until it is found in the set, so a handle from a finished run is
  // refused without being read.
  if (Services().count(s) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (function) {
    case CPSFUNC_ADD_HPROPSHEETPAGE:
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      if (s->pages.size() >= kMostPages || lParam1 == 0) return 0;
      HPROPSHEETPAGE page =
          function == CPSFUNC_ADD_HPROPSHEETPAGE
              ? reinterpret_cast<HPROPSHEETPAGE>(lParam1)
              : CreatePropertySheetPageW(reinterpret_cast<const PROPSHEETPAGEW*>(lParam1));
      if (page == nullptr) return 0;
      s->pages.push_back(std::make_unique<AddedPage>(AddedPage{page}));
      return reinterpret_cast<LONG_PTR>(s->pages.back().get());
    }
    case CPSFUNC_SET_RESULT: {
      auto handle = reinterpret_cast<HANDLE>(lParam1);
      // The result must be set on this service or one of its own pages; other handles give 0.
      if (!Owns(s, handle)) return 0;
      SETRESULT_INFO result{sizeof(SETRESULT_INFO), 0, handle, static_cast<LRESULT>(lParam2)};
      // Works on a copy because this call is nested in another one: the Reason that the outer call
      // sees must not change. Only UserData and Result are carried back.
      PROPSHEETUI_INFO info = s->info;
      info.Reason = PROPSHEETUI_REASON_SET_RESULT;
      s->function(&info, reinterpret_cast<LPARAM>(&result));
      s->info.UserData = info.UserData;
      s->info.Result = info.Result;
      return 1;
    }
    default: SetLastError(ERROR_NOT_SUPPORTED); return 0;
  }
}

LONG Call(Service& s, WORD reason, LPARAM lParam) {
  s.info.Reason = reason;
  return s.function(&s.info, lParam);
}

}  // namespace

LONG CommonPropertySheetUIW(HWND owner, PFNPROPSHEETUI function, LPARAM lParam, LPDWORD result) {
  // Set first, so the caller reads a cancel after an early error return.
  if (result != nullptr) *result = static_cast<DWORD>(CPSUI_CANCEL);
  if (function == nullptr) return ERR_CPSUI_INVALID_PARAMETER;
  auto service = std::make_unique<Service>();
  Service& s = *service;
  Services().insert(&s);
  s.function = function;
  s.info.cbSize = sizeof(PROPSHEETUI_INFO);
  s.info.Version = PROPSHEETUI_INFO_VERSION;
  s.info.hComPropSheet = &s;
  s.info.pfnComPropSheet = Callback;
  s.info.lParamInit = lParam;
  // Used by the exits before the sheet is shown, when the pages still belong to the service and
  // have to be destroyed here.
  auto finish = [&](LONG code) {
    for (const auto& p : s.pages) DestroyPropertySheetPage(p->page);
    Services().erase(&s);
    return code;
  };
  if (Call(s, PROPSHEETUI_REASON_INIT, lParam) <= 0) return finish(ERR_CPSUI_GETLASTERROR);
  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof header;
  header.hWndParent = owner;
  Call(s, PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header));
  if (s.pages.empty()) {
    // INIT succeeded, so the function still gets its DESTROY call although there is nothing to
    // show.
    Call(s, PROPSHEETUI_REASON_DESTROY, 0);
    return finish(ERR_CPSUI_NO_PROPSHEETPAGE);
  }
  std::vector<HPROPSHEETPAGE> pages;
  for (const auto& p : s.pages) pages.push_back(p->page);
  // The sheet header keeps bare pointers to this string and to the page vector, so both have to
  // live until PropertySheetW returns.
  std::u16string caption;
  if (header.pTitle != nullptr) caption.assign(header.pTitle, platform::WideLength(header.pTitle));
  PROPSHEETHEADERW sheet{};
  sheet.dwSize = sizeof sheet;
  sheet.dwFlags = ((header.Flags & PSUIHDRF_NOAPPLYNOW) ? PSH_NOAPPLYNOW : 0) |
                  ((header.Flags & PSUIHDRF_PROPTITLE) ? PSH_PROPTITLE : 0);
  sheet.hwndParent = header.hWndParent != nullptr ? header.hWndParent : owner;
  sheet.hInstance = header.hInst;
  // A ready icon handle takes precedence over an icon resource ID.
  if (header.Flags & PSUIHDRF_USEHICON) {
    sheet.hIcon = header.hIcon;
  } else if (header.IconID != 0 && header.hInst != nullptr) {
    sheet.hIcon = LoadIconW(header.hInst, MAKEINTRESOURCEW(static_cast<WORD>(header.IconID)));
  }
  if (sheet.hIcon != nullptr) sheet.dwFlags |= PSH_USEHICON;
  sheet.pszCaption = caption.c_str();
  sheet.nPages = static_cast<UINT>(pages.size());
  sheet.phpage = pages.data();
  INT_PTR shown = PropertySheetW(&sheet);
  // The sheet destroyed its pages.
  s.pages.clear();
  LONG outcome = shown == 1 ? CPSUI_OK : CPSUI_CANCEL;
  // The last argument tells the function how the sheet ended: 1 for OK, 0 for cancel or failure.
  Call(s, PROPSHEETUI_REASON_DESTROY, shown == 1 ? 1 : 0);
  if (result != nullptr) *result = static_cast<DWORD>(outcome);
  Services().erase(&s);
  // A negative answer from the sheet is reported as an error here, while *result holds
  // CPSUI_CANCEL.
  return shown < 0 ? ERR_CPSUI_GETLASTERROR : outcome;
}
