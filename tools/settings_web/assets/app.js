// The property sheets as the window manager holds them. The page keeps no state of its own
// beyond what it shows: every user action is sent to the program, one at a time and in
// order, and the state it answers with is drawn again.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
const withToken = (path) => path + (path.includes('?') ? '&' : '?') + 'token=' + encodeURIComponent(token);

const desk = document.getElementById('desk');
const statusBar = document.getElementById('status');
const signal = document.getElementById('signal');
const helpPanel = document.getElementById('help');
const windows = new Map();  // window handle -> {element, client, tabs, controls: Map}
let queue = Promise.resolve();
let state = null;
let beepsSeen = null;
let heartbeat = null;

// Sends the requests in order; each answer is drawn before the next request goes.
function request(path, body) {
  queue = queue.then(async () => {
    if (state && state.ended) return;
    const response = await fetch(withToken(path), {
      method: body === undefined ? 'GET' : 'POST',
      headers: body === undefined ? {} : {'Content-Type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      showStatus(answer.error || 'the program refused the request (' + response.status + ')');
      return;
    }
    draw(answer);
  }).catch((error) => showStatus('the program cannot be reached: ' + error.message));
  return queue;
}
const act = (action) => request('/api/action', action);
// A user's action on a control; a disabled control takes none, as on the platform.
function actOn(element, action) {
  if (!element.closest('.ctl').classList.contains('disabled')) act(action);
}
// For tests and for anyone who wants to know: resolves when every request sent so far is
// answered and drawn.
window.settingsIdle = () => queue;

function showStatus(text) { statusBar.textContent = text; }

// "&Apply" shows "Apply" with A underlined; "&&" is an ampersand.
function setLabel(element, text) {
  element.textContent = '';
  for (let i = 0; i < text.length; ++i) {
    if (text[i] === '&' && i + 1 < text.length) {
      ++i;
      if (text[i] !== '&') {
        const u = document.createElement('u');
        u.textContent = text[i];
        element.append(u);
        continue;
      }
    }
    element.append(text[i]);
  }
}
const plain = (text) => text.replace(/&(.)/g, '$1');

function place(element, c) {
  element.style.left = c.x + 'px';
  element.style.top = c.y + 'px';
  element.style.width = c.width + 'px';
  element.style.height = c.height + 'px';
}

function picture(name) { return name ? withToken('/image/' + name) : ''; }

function setImage(img, name) {
  const source = picture(name);
  if (img.getAttribute('src') !== source) img.setAttribute('src', source);
}

// Controls: make(c) builds the element for a kind, update(element, c) shows the state.
const kinds = {
  pushbutton: {
    make(c) {
      const b = document.createElement('button');
      b.type = 'button';
      b.addEventListener('click', () => act({type: 'click', control: b.dataset.handle}));
      return b;
    },
    update(b, c) {
      b.disabled = !c.enabled;
      b.classList.toggle('default', !!c.default);
      if (c.picture) {
        let img = b.querySelector('img');
        if (!img) { b.textContent = ''; img = document.createElement('img'); img.alt = plain(c.text); b.append(img); }
        setImage(img, c.picture);
      } else {
        setLabel(b, c.text);
      }
    },
  },
  checkbox: {
    make(c) {
      const d = document.createElement('div');
      d.className = 'check';
      d.setAttribute('role', c.kind === 'radiobutton' ? 'radio' : 'checkbox');
      d.tabIndex = -1;
      d.innerHTML = '<span class="box"></span><span class="label"></span>';
      d.addEventListener('click', () => actOn(d, {type: 'click', control: d.dataset.handle}));
      return d;
    },
    update(d, c) {
      d.classList.toggle('radio', c.kind === 'radiobutton');
      d.setAttribute('aria-checked', c.checked === 1 ? 'true' : c.checked === 2 ? 'mixed' : 'false');
      d.setAttribute('aria-disabled', String(!c.enabled));
      setLabel(d.querySelector('.label'), c.text);
    },
  },
  groupbox: {
    make() {
      const d = document.createElement('div');
      d.className = 'group';
      d.innerHTML = '<span class="legend"></span>';
      return d;
    },
    update(d, c) {
      const legend = d.querySelector('.legend');
      setLabel(legend, c.text);
      legend.hidden = c.text === '';
    },
  },
  static: {
    make() { const d = document.createElement('div'); d.className = 'static'; return d; },
    update(d, c) { setLabel(d, c.text); d.style.textAlign = c.align || 'left'; },
  },
  picture: {
    make(c) {
      const d = document.createElement('div');
      d.className = 'picture';
      const img = document.createElement('img');
      img.alt = '';
      d.append(img);
      if (c.kind === 'ownerdrawbutton') {
        d.classList.add('button');
        d.setAttribute('role', 'button');
        d.addEventListener('click', () => actOn(d, {type: 'click', control: d.dataset.handle}));
      }
      return d;
    },
    update(d, c) {
      setImage(d.querySelector('img'), c.picture);
      d.setAttribute('aria-label', plain(c.text));
    },
  },
  edit: {
    make() {
      const input = document.createElement('input');
      input.type = 'text';
      input.readOnly = true;  // what is typed goes to the edit control, which shows it back
      input.spellcheck = false;
      input.addEventListener('mousedown', () => actOn(input, {type: 'click', control: input.dataset.handle}));
      return input;
    },
    update(input, c) {
      if (input.value !== c.text) input.value = c.text;
      input.disabled = !c.enabled;
      input.dataset.selectionStart = c.selectionStart;
      input.dataset.selectionEnd = c.selectionEnd;
    },
  },
  combobox: {
    make(c) {
      const d = document.createElement('div');
      d.className = 'combo';
      const field = document.createElement(c.editable ? 'input' : 'div');
      field.className = 'field';
      if (c.editable) { field.type = 'text'; field.readOnly = true; field.spellcheck = false; }
      else field.tabIndex = -1;
      const drop = document.createElement('button');
      drop.type = 'button';
      drop.className = 'drop';
      drop.tabIndex = -1;
      drop.textContent = '\u25bc';
      drop.setAttribute('aria-label', 'Open the list');
      const popup = document.createElement('div');
      popup.className = 'popup';
      popup.setAttribute('role', 'listbox');
      popup.hidden = true;
      d.append(field, drop, popup);
      const toggle = () => act({type: 'drop', control: d.dataset.handle, open: d.dataset.dropped !== 'true'});
      drop.addEventListener('click', toggle);
      if (c.editable) field.addEventListener('mousedown', () => actOn(d, {type: 'click', control: d.dataset.handle}));
      else field.addEventListener('click', toggle);
      popup.addEventListener('click', (event) => {
        const item = event.target.closest('.item');
        if (!item) return;
        act({type: 'select', control: d.dataset.handle, index: Number(item.dataset.index)});
      });
      return d;
    },
    update(d, c) {
      const field = d.querySelector('.field');
      const shown = c.editable ? c.text : (c.selected >= 0 ? c.items[c.selected] : '');
      if (c.editable) {
        if (field.value !== shown) field.value = shown;
        field.disabled = !c.enabled;
        field.dataset.selectionStart = c.selectionStart;
        field.dataset.selectionEnd = c.selectionEnd;
      } else if (c.ownerDrawn && c.itemsPicture && c.selected >= 0) {
        field.textContent = '';
        field.append(drawnItem(c, c.selected, 'div'));
      } else {
        field.textContent = shown;
      }
      d.querySelector('.drop').disabled = !c.enabled;
      const fieldHeight = Math.min(c.height, 22);
      field.style.height = fieldHeight + 'px';
      d.querySelector('.drop').style.height = fieldHeight + 'px';
      const popup = d.querySelector('.popup');
      popup.style.top = fieldHeight + 'px';
      fillItems(popup, c);
      d.dataset.dropped = String(c.dropped);
      popup.hidden = !c.dropped;
      d.style.height = (popup.hidden ? fieldHeight : c.height) + 'px';
    },
  },
  listbox: {
    make() {
      const d = document.createElement('div');
      d.className = 'list';
      d.setAttribute('role', 'listbox');
      d.tabIndex = -1;
      d.addEventListener('click', (event) => {
        const item = event.target.closest('.item');
        if (item) actOn(d, {type: 'select', control: d.dataset.handle, index: Number(item.dataset.index)});
        else actOn(d, {type: 'click', control: d.dataset.handle});
      });
      // The platform's list box scrolls by whole items: the browser's scrolling (wheel, scroll
      // bar) asks it to put the item at the top there, and the list shows where it is.
      d.addEventListener('scroll', () => {
        if (d.dataset.shownTop === undefined) return;
        const top = topItemAt(d);
        if (top === Number(d.dataset.shownTop) || (top > Number(d.dataset.shownTop) &&
            Number(d.dataset.shownTop) >= Number(d.dataset.lastTop))) return;
        clearTimeout(d.scrollTimer);
        d.scrollTimer = setTimeout(() =>
          act({type: 'scroll', control: d.dataset.handle, code: 'thumb', position: topItemAt(d)}), 80);
      });
      return d;
    },
    update(d, c) {
      fillItems(d, c);
      const item = d.querySelector('.item[data-index="' + c.top + '"]');
      d.dataset.shownTop = c.top;
      d.dataset.lastTop = c.lastTop;
      // The last page ends with the last item at the bottom, as on the platform.
      const scrollTop = c.top >= c.lastTop && c.lastTop > 0 ? d.scrollHeight - d.clientHeight
                        : item ? item.offsetTop - d.firstElementChild.offsetTop : 0;
      if (Math.abs(d.scrollTop - scrollTop) >= 1) d.scrollTop = scrollTop;
    },
  },
  trackbar: {
    make() {
      const input = document.createElement('input');
      input.type = 'range';
      input.addEventListener('change', () =>
        act({type: 'scroll', control: input.dataset.handle, code: 'thumb', position: Number(input.value)}));
      input.addEventListener('mousedown', () => actOn(input, {type: 'focus', control: input.dataset.handle}));
      return input;
    },
    update(input, c) {
      input.min = c.minimum;
      input.max = c.maximum;
      input.value = c.position;
      input.disabled = !c.enabled;
      input.setAttribute('aria-valuenow', c.position);
    },
  },
  updown: {
    make() {
      const d = document.createElement('div');
      d.className = 'spin';
      d.innerHTML = '<button type="button" class="up" tabindex="-1" aria-label="Up">\u25b2</button>' +
                    '<button type="button" class="down" tabindex="-1" aria-label="Down">\u25bc</button>';
      d.querySelector('.up').addEventListener('click', () => act({type: 'scroll', control: d.dataset.handle, code: 'lineup'}));
      d.querySelector('.down').addEventListener('click', () => act({type: 'scroll', control: d.dataset.handle, code: 'linedown'}));
      return d;
    },
    update(d, c) { for (const b of d.querySelectorAll('button')) b.disabled = !c.enabled; },
  },
  scrollbar: {
    make() {
      const input = document.createElement('input');
      input.type = 'range';
      input.addEventListener('change', () =>
        act({type: 'scroll', control: input.dataset.handle, code: 'thumb', position: Number(input.value)}));
      return input;
    },
    update(input, c) {
      input.min = c.minimum;
      input.max = c.maximum;
      input.value = c.position;
      input.disabled = !c.enabled;
      if (c.vertical) input.style.writingMode = 'vertical-lr';
    },
  },
};
kinds.radiobutton = kinds.checkbox;
kinds.ownerdrawbutton = kinds.picture;
kinds.ownerdrawstatic = kinds.picture;
kinds.icon = kinds.picture;
kinds.bitmap = kinds.picture;

// An item of an owner-drawn list: its slice of the picture of all items.
function drawnItem(c, index, tag) {
  const item = document.createElement(tag);
  item.className = 'item drawn';
  item.style.height = c.itemHeight + 'px';
  item.style.backgroundImage = 'url("' + picture(c.itemsPicture) + '")';
  item.style.backgroundPosition = '0 ' + (-index * c.itemHeight) + 'px';
  const label = document.createElement('span');
  label.className = 'label';
  label.textContent = c.items[index];
  item.append(label);
  return item;
}

function fillItems(container, c) {
  const key = JSON.stringify([c.items, c.selected, c.itemsPicture || '']);
  if (container.dataset.items === key) return;
  container.dataset.items = key;
  container.textContent = '';
  c.items.forEach((text, index) => {
    const item = c.ownerDrawn && c.itemsPicture ? drawnItem(c, index, 'div') : document.createElement('div');
    if (!item.classList.contains('drawn')) { item.className = 'item'; item.textContent = text; }
    item.dataset.index = index;
    item.setAttribute('role', 'option');
    item.setAttribute('aria-selected', String(index === c.selected));
    container.append(item);
  });
}

// The first item whose top is at or below the list's scroll position.
function topItemAt(list) {
  const first = list.firstElementChild;
  if (!first) return 0;
  for (const item of list.children) {
    if (item.offsetTop - first.offsetTop >= list.scrollTop - 1) return Number(item.dataset.index);
  }
  return list.children.length - 1;
}

function kindOf(c) { return kinds[c.kind] ? c.kind : 'static'; }

function drawControl(frame, c) {
  let element = frame.controls.get(c.handle);
  if (element && element.dataset.kind !== c.kind) { element.remove(); element = null; }
  if (!element) {
    element = kinds[kindOf(c)].make(c);
    element.dataset.kind = c.kind;
    element.dataset.handle = c.handle;
    element.classList.add('ctl');
    element.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      actOn(element, {type: 'contextmenu', control: c.handle});
    });
    frame.controls.set(c.handle, element);
  }
  frame.client.append(element);  // z-order as the window manager has it
  element.dataset.id = c.id;
  place(element, c);
  element.classList.toggle('disabled', !c.enabled);
  element.classList.toggle('hidden', !c.visible);
  element.classList.toggle('focused', c.focused);
  kinds[kindOf(c)].update(element, c);
  return element;
}

function drawTabs(frame, w) {
  if (!w.pages) { if (frame.tabs) frame.tabs.remove(); frame.tabs = null; return; }
  if (!frame.tabs) {
    frame.tabs = document.createElement('div');
    frame.tabs.className = 'tabs';
    frame.tabs.setAttribute('role', 'tablist');
  }
  frame.client.prepend(frame.tabs);
  const key = JSON.stringify([w.pages, w.currentPage]);
  if (frame.tabs.dataset.pages === key) return;
  frame.tabs.dataset.pages = key;
  frame.tabs.textContent = '';
  w.pages.forEach((page, index) => {
    const tab = document.createElement('button');
    tab.type = 'button';
    tab.className = 'tab';
    tab.tabIndex = -1;
    tab.setAttribute('role', 'tab');
    tab.dataset.templateId = page.templateId;
    tab.setAttribute('aria-selected', String(index === w.currentPage));
    setLabel(tab, page.title);
    tab.addEventListener('click', () => act({type: 'page', index}));
    frame.tabs.append(tab);
  });
}

function drawWindow(w, index, below) {
  let frame = windows.get(w.handle);
  if (!frame) {
    const element = document.createElement('section');
    element.className = 'window';
    element.dataset.handle = w.handle;
    const caption = document.createElement('div');
    caption.className = 'caption';
    const title = document.createElement('span');
    title.className = 'title';
    // The caption's help button: the next click on a control asks for its help topic.
    const help = document.createElement('button');
    help.type = 'button';
    help.className = 'caption-help';
    help.tabIndex = -1;
    help.textContent = '?';
    help.setAttribute('aria-label', 'Help on a control');
    help.addEventListener('click', () => act({type: 'contexthelp'}));
    caption.append(title, help);
    const client = document.createElement('div');
    client.className = 'client';
    element.append(caption, client);
    frame = {element, caption, title, help, client, tabs: null, controls: new Map()};
    windows.set(w.handle, frame);
  }
  const {element} = frame;
  // Oldest first: later windows lie on top. Moved only when out of place, since moving an
  // element restarts its animations.
  if (desk.children[index] !== element) desk.insertBefore(element, desk.children[index] || null);
  element.dataset.kind = w.kind;
  element.dataset.templateId = w.templateId;
  element.classList.toggle('topmost', w.topmost);
  element.inert = !w.topmost;
  element.setAttribute('aria-label', plain(w.text));
  frame.title.textContent = plain(w.text);
  frame.help.hidden = !w.captionHelp;
  element.classList.toggle('helpmode', w.helpMode);
  frame.client.style.width = w.width + 'px';
  frame.client.style.height = w.height + 'px';
  // The first window at the top left, each dialog centred over the window below it.
  const left = below ? below.left + Math.max(0, (below.width - w.width) / 2) : 24;
  const top = below ? below.top + Math.max(24, (below.height - w.height) / 2) : 24;
  element.style.left = left + 'px';
  element.style.top = top + 'px';
  element.style.zIndex = String(index + 1);
  drawTabs(frame, w);
  const seen = new Set();
  for (const c of w.controls) {
    drawControl(frame, c);
    seen.add(c.handle);
  }
  for (const [handle, control] of frame.controls) {
    if (!seen.has(handle)) { control.remove(); frame.controls.delete(handle); }
  }
  return {left, top, width: w.width, height: w.height};
}

// Gives the browser's focus to the control that has the platform's, with its selection.
function followFocus() {
  const top = desk.querySelector('.window.topmost');
  const focused = top && top.querySelector('.ctl.focused');
  if (!focused) return;
  const target = focused.matches('input') ? focused : (focused.querySelector('input.field') || focused);
  if (!target.hasAttribute('tabindex') && !target.matches('input, button')) target.tabIndex = -1;
  if (document.activeElement !== target) target.focus({preventScroll: true});
  if (target.matches('input[type="text"]')) {
    const start = Number(target.dataset.selectionStart || 0);
    const end = Number(target.dataset.selectionEnd || 0);
    try { target.setSelectionRange(start, end); } catch (e) { /* not a text field */ }
  }
}

function draw(s) {
  state = s;
  document.body.dataset.sequence = s.sequence;
  showStatus(s.error || '');
  if (s.ended) {
    for (const frame of windows.values()) frame.element.remove();
    windows.clear();
    document.getElementById('ended-text').textContent = s.outcome + ' You may close this page.';
    document.getElementById('ended').hidden = false;
    document.body.dataset.ended = s.ended;
    clearInterval(heartbeat);
    return;
  }
  const seen = new Set();
  let below = null;
  s.windows.forEach((w, index) => {
    below = drawWindow(w, index, below);
    seen.add(w.handle);
  });
  if (s.windows.length > 0) document.title = plain(s.windows[0].text);
  for (const [handle, frame] of windows) {
    if (!seen.has(handle)) { frame.element.remove(); windows.delete(handle); }
  }
  if (beepsSeen !== null && s.beeps > beepsSeen) beep();
  beepsSeen = s.beeps;
  document.body.dataset.beeps = s.beeps;
  if (s.help) {
    document.getElementById('help-topic').textContent = s.help.topic || 'Help';
    document.getElementById('help-text').textContent = s.help.text || '';
    if (helpPanel.dataset.requests !== String(s.helpRequests)) helpPanel.hidden = false;
    helpPanel.dataset.requests = s.helpRequests;
  }
  followFocus();
}

function beep() {
  const top = desk.querySelector('.window.topmost');
  if (top) {
    top.classList.remove('beep');
    void top.offsetWidth;  // restarts the animation
    top.classList.add('beep');
    top.addEventListener('animationend', () => top.classList.remove('beep'), {once: true});
  }
  signal.classList.add('on');
  setTimeout(() => signal.classList.remove('on'), 300);
}

// Keys go to the control that has the platform's focus, as the platform's keyboard input.
const namedKeys = new Set(['Tab', 'Enter', 'Escape', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
                           'Home', 'End', 'PageUp', 'PageDown', 'Delete', 'Backspace', 'F1']);
document.addEventListener('keydown', (event) => {
  if (!state || state.ended || event.isComposing || event.metaKey) return;
  if (event.target.closest && event.target.closest('#help')) return;
  if (event.altKey) {
    // Alt with a letter or digit: the dialog's mnemonic (by the key's place, which Alt does
    // not change on any layout).
    const place = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code);
    if (place && !event.ctrlKey) {
      event.preventDefault();
      act({type: 'key', key: place[1] || place[2], alt: true});
    }
    return;
  }
  const ctrl = event.ctrlKey;
  if (ctrl && (event.key === 'v' || event.key === 'V')) return;  // the paste event follows
  if (namedKeys.has(event.key) || event.key === ' ') {
    event.preventDefault();
    act({type: 'key', key: event.key === ' ' ? 'Space' : event.key, shift: event.shiftKey, ctrl});
  } else if (ctrl && /^[a-zA-Z]$/.test(event.key)) {
    if (event.key !== 'c' && event.key !== 'C') event.preventDefault();
    act({type: 'key', key: event.key, ctrl: true});
  } else if (!ctrl && event.key.length === 1) {
    event.preventDefault();
    act({type: 'type', text: event.key});
  }
}, true);

// In help mode (the caption's help button) the next press on a control asks for its help,
// whatever the control: the press and the click after it do nothing else.
let swallowClick = false;
document.addEventListener('mousedown', (event) => {
  const top = desk.querySelector('.window.topmost.helpmode');
  const control = top && event.target.closest && event.target.closest('.ctl');
  if (!control || !top.contains(control)) return;
  event.preventDefault();
  event.stopPropagation();
  swallowClick = true;
  act({type: 'click', control: control.dataset.handle});
}, true);
document.addEventListener('click', (event) => {
  if (!swallowClick) return;
  swallowClick = false;
  event.preventDefault();
  event.stopPropagation();
}, true);

document.addEventListener('paste', (event) => {
  if (!state || state.ended) return;
  event.preventDefault();
  act({type: 'paste', text: event.clipboardData.getData('text/plain')});
});

document.addEventListener('wheel', (event) => {
  const control = event.target.closest && event.target.closest('.ctl');
  if (!control || (control.dataset.kind !== 'trackbar' && control.dataset.kind !== 'updown')) return;
  event.preventDefault();
  act({type: 'scroll', control: control.dataset.handle, code: event.deltaY < 0 ? 'lineup' : 'linedown'});
}, {passive: false});

document.getElementById('help-close').addEventListener('click', () => { helpPanel.hidden = true; });

// Closing the page cancels the sheet; the program also gives up on a page that has been
// silent for long.
window.addEventListener('pagehide', () => navigator.sendBeacon(withToken('/api/close')));
heartbeat = setInterval(() => {
  fetch(withToken('/api/heartbeat'), {method: 'POST'}).catch(() => {});
}, 5000);

request('/api/state');
