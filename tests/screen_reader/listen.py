# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real program with the keyboard while Orca runs, and checks what Orca says.

Usage: listen.py PROGRAM TEXTS.json LAYOUT ORCA-DEBUG-LOG

LAYOUT is what quorvel_control_geometry prints: where the window puts its controls.

What Orca says is read from its debug log, whose "SPEECH OUTPUT" entries are each utterance as
it goes to the speech server. Each step presses a key and waits until Orca has said what it must,
in order, and reports what it said instead when it does not.
"""

import json
import re
import subprocess
import sys
import time

import pyatspi

WAIT = 10  # seconds for Orca to say what a key press must make it say
START = 30  # seconds for Orca to start

# Orca says a run of four or more of one symbol as its count.
SYMBOL_NAMES = {"*": "star"}


def spoken(text):
    """The text as Orca speaks it."""
    if len(text) >= 4 and len(set(text)) == 1 and text[0] in SYMBOL_NAMES:
        return "%d %s characters" % (len(text), SYMBOL_NAMES[text[0]])
    return text


class OrcaStopped(Exception):
    """Orca wrote nothing to its log, not even the keys it was sent, for a whole wait."""


class Speech:
    """The utterances in Orca's debug log, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.grown = time.monotonic()  # when the log last grew
        self.pending = b""
        self.entry = None
        self.said = []  # each utterance, its lines joined by blanks
        self.log_lines = []  # the lines where Orca tells where its point of focus is

    def read(self):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                data = log.read()
        except FileNotFoundError:
            return
        self.offset += len(data)
        if data:
            self.grown = time.monotonic()
        lines = (self.pending + data).split(b"\n")
        self.pending = lines.pop()
        for raw in lines:
            line = raw.decode("utf-8", "replace")
            if self.entry is None:
                at = line.find("SPEECH OUTPUT: '")
                if at < 0:
                    if "locusOfFocus" in line:
                        self.log_lines.append(line)
                    continue
                self.entry = line[at + len("SPEECH OUTPUT: '"):]
            else:
                self.entry += " " + line.strip()
            # An entry ends with the voice it is spoken in, a Python dict.
            if self.entry.endswith("}"):
                text = re.sub(r"'\s*(voice=\S+)?\s*\{.*\}$", "", self.entry, flags=re.S)
                self.said.append(text.strip())
                self.entry = None


class Listener:
    def __init__(self, speech):
        self.speech = speech
        self.position = 0  # utterances before this are heard
        self.failures = 0

    def fail(self, what):
        self.failures += 1
        print("FAIL: " + what, flush=True)

    def waited_in_vain(self, what):
        """A wait for Orca ran out. Orca logs every key it is sent: a log that stood still for
        a whole wait is Orca stopped, not the program silent."""
        if time.monotonic() - self.speech.grown >= WAIT:
            raise OrcaStopped(what)

    def wait_for(self, matches, what, seconds=WAIT):
        """Waits for an utterance for which matches() holds; gives its index or None."""
        deadline = time.monotonic() + seconds
        while True:
            self.speech.read()
            for index in range(self.position, len(self.speech.said)):
                if matches(self.speech.said[index]):
                    self.position = index + 1
                    return index
            if time.monotonic() > deadline:
                self.waited_in_vain(what)
                heard = self.speech.said[self.position:]
                self.fail("%s: Orca said %s" % (what, heard))
                self.position = len(self.speech.said)
                return None
            time.sleep(0.05)

    def next_utterance(self):
        deadline = time.monotonic() + WAIT
        while len(self.speech.said) <= self.position and time.monotonic() < deadline:
            time.sleep(0.05)
            self.speech.read()
        if len(self.speech.said) <= self.position:
            self.waited_in_vain("the utterance after %r" % self.speech.said[-1:])
            return None
        self.position += 1
        return self.speech.said[self.position - 1]

    def field(self, caption, text, selected, alone=False):
        """A field taking the focus: its caption and role, then its whole text. `alone`: these
        are the first things said since the last check, and the text is said once."""
        announced = caption + " text."
        if alone:
            said = self.next_utterance()
            if said != announced:
                self.fail("%s took the focus; Orca said %r first" % (caption, said))
                return
        elif self.wait_for(lambda said: said == announced, "%s announced" % caption) is None:
            return
        value = self.next_utterance()
        ends = [" selected."] if selected else [".", " selected."]
        wanted = [spoken(text) + end for end in ends]
        if value in wanted:
            print("ok: %s read whole: %s" % (caption, value), flush=True)
        else:
            self.fail("%s holds %r; Orca said %r" % (caption, text, value))

    def exactly(self, phrase, seconds=WAIT):
        if self.wait_for(lambda said: said == phrase, repr(phrase), seconds) is not None:
            print("ok: said %r" % phrase, flush=True)

    def first(self, phrase):
        """`phrase` is the next thing said, nothing before it."""
        said = self.next_utterance()
        if said == phrase:
            print("ok: said %r first" % phrase, flush=True)
        else:
            self.fail("wanted %r first; Orca said %r" % (phrase, said))

    def nothing_said(self, what, since):
        """Nothing said from the utterance `since` (a position) on holds `what`."""
        self.speech.read()
        heard = self.speech.said[since:]
        if any(what in said for said in heard):
            self.fail("Orca said %r, among %s" % (what, heard))
        else:
            print("ok: no %r among %s" % (what, heard), flush=True)

    def mark(self):
        """Where Orca's log is now, for focus_on()."""
        self.speech.read()
        return len(self.speech.log_lines)

    def focus_on(self, role, name, since):
        """Orca's point of focus moved, after `since`, to the object `name` of `role`."""
        mark = "to [%s | %s]" % (role, name)
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            self.speech.read()
            if any(mark in line for line in self.speech.log_lines[since:]):
                print("ok: Orca's focus went %s" % mark, flush=True)
                return
            time.sleep(0.05)
        self.waited_in_vain("the focus going %s" % mark)
        self.fail("Orca's focus never went %s" % mark)

    def clicked_field(self, caption, text, since):
        """A field given the focus by a click: Orca moves to it without a word, as it does
        for any click, and reads its line, the whole text, as the caret lands."""
        self.focus_on("text", caption, since)
        whole = spoken(text)
        # The first utterance that reads the text, whole or not.
        said = self.wait_for(lambda said: said.startswith(whole[:1]),
                             "%s read after the click" % caption)
        if said is None:
            return
        if self.speech.said[said].rstrip(".") == whole:
            print("ok: %s read whole after the click: %s" % (caption, whole), flush=True)
        else:
            self.fail("%s holds %r; Orca said %r" % (caption, text, self.speech.said[said]))


def focused(accessible):
    """The focused object at or below `accessible`, or None."""
    if accessible.getState().contains(pyatspi.STATE_FOCUSED):
        return accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        found = focused(child) if child is not None else None
        if found is not None:
            return found
    return None


def check_field_through_at_spi(heard, pid, caption, text, selected):
    """What a screen reader reads of the focused field through AT-SPI: its name, its whole
    text, and a caret and selection as the field has them, all of the text after Tab."""
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is not None and application.get_process_id() == pid:
            field = focused(application)
            break
    else:
        field = None
    if field is None or field.name != caption:
        heard.fail("AT-SPI: %s is not the focused field (%s is)" % (caption, field))
        return
    reading = field.queryText()
    whole = reading.getText(0, -1)
    selections = [reading.getSelection(i) for i in range(reading.getNSelections())]
    caret = reading.caretOffset
    wanted = [(0, len(text))] if selected and text else []
    # The runs of text attributes, joined as Orca joins them: where it stops reading.
    offset = end = 0
    while offset < len(whole):
        end = reading.getAttributeRun(offset, False)[2]
        offset = max(end, offset + 1)
    if end != len(whole):
        heard.fail("AT-SPI: %s's attribute runs end at %d of %d" % (caption, end, len(whole)))
    if whole == text and selections == wanted and 0 <= caret <= len(text) and \
            (not wanted or caret in wanted[0]):
        print("ok: AT-SPI: %s holds %r, caret at %d, selected %s" % (caption, whole, caret,
                                                                    selections), flush=True)
    else:
        heard.fail("AT-SPI: %s holds %r, caret at %d, selected %s; wanted %r selected %s"
                   % (caption, whole, caret, selections, text, wanted))


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def click(window, layout, name):
    """Clicks the middle of the control `name` of the main window `window`."""
    where = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], check=True,
                           capture_output=True, text=True).stdout
    height = int(dict(line.split("=", 1) for line in where.split())["HEIGHT"])
    menu = height - layout["CLIENT_HEIGHT"]  # the menu bar above the client area
    x = layout[name + "_X"] + layout[name + "_WIDTH"] // 2
    y = menu + layout[name + "_Y"] + layout[name + "_HEIGHT"] // 2
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y),
                    "click", "1"], check=True)


def main():
    program, texts_path, layout_path, log_path = sys.argv[1:5]
    with open(texts_path, encoding="utf-8") as texts_file:
        texts = json.load(texts_file)
    with open(layout_path, encoding="utf-8") as layout_file:
        layout = dict(line.strip().split("=", 1) for line in layout_file if "=" in line)
    layout = {name: int(value) for name, value in layout.items()}
    heard = Listener(Speech(log_path))
    try:
        return session(heard, program, texts, layout)
    except OrcaStopped as stop:
        print("FAIL: Orca stopped answering: its log stood still for %d s, at %s" % (WAIT, stop),
              flush=True)
        return 1


def session(heard, program, texts, layout):
    """Starts the program once Orca speaks, and drives it; gives the exit status."""
    heard.exactly("Screen reader on.", START)
    app = subprocess.Popen([program])
    try:
        controls = texts["controls"]
        first = controls[0]
        # At start-up the first field has the focus, its text not selected.
        heard.field(first["caption"], first["text"], selected=False)
        check_field_through_at_spi(heard, app.pid, first["caption"], first["text"], selected=False)

        # Each Tab: the control's caption and role, a field's text once, and nothing else.
        calculated = False
        for control in controls[1:] + [first]:
            key("Tab")
            if "text" not in control:
                heard.first("%s push button." % control["caption"])
                if control["name"] == "Command1":  # 计算
                    key("space")
                    # The results came, told with the button still focused.
                    heard.first("notification %s." % texts["results_came"])
                    calculated = True
                continue
            text = control["result"] if calculated and "result" in control else control["text"]
            heard.field(control["caption"], text, selected=True, alone=True)
            check_field_through_at_spi(heard, app.pid, control["caption"], text, selected=True)

        # The menu bar: F10 reaches its one item, Escape leaves it for the field again.
        since = heard.mark()
        key("F10")
        heard.first(texts["menu_item"] + ".")
        heard.focus_on("menu item", texts["menu_item"], since)
        key("Escape")
        heard.field(first["caption"], first["text"], selected=False)
        # Alt does the same; Return opens the About window, read whole, then its button.
        key("alt")
        heard.exactly(texts["menu_item"] + ".")
        key("Return")
        dialog = " ".join([texts["about_title"], "dialog"] + texts["about_lines"]) + "."
        heard.exactly(dialog)
        heard.exactly("%s push button." % texts["about_ok"])
        key("Escape")
        heard.field(first["caption"], first["text"], selected=False)

        # A spread angle that is no number: the message, then the field to correct, whole.
        key("ctrl+a")
        subprocess.run(["xdotool", "type", texts["not_a_number"]], check=True)
        since = heard.position
        key("Return")
        error = texts["error"]
        if heard.wait_for(lambda said: error in said, "the error message") is not None:
            print("ok: the error message was read", flush=True)
        heard.exactly("%s push button." % texts["message_ok"])
        heard.nothing_said(texts["results_came"], since)  # the message box alone tells of it
        key("Return")
        heard.field(first["caption"], texts["not_a_number"], selected=True)
        # Corrected, and Return in the field: the results came, told with the field focused.
        subprocess.run(["xdotool", "type", first["text"]], check=True)
        key("Return")
        heard.exactly("notification %s." % texts["results_came"])

        # A click gives a field the focus, its caret where the click went.
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(app.pid), "--name", "^%s$" % texts["title"]],
                                check=True, capture_output=True, text=True).stdout.split()[0]
        clicked = controls[2]
        since = heard.mark()
        click(window, layout, clicked["name"])
        heard.clicked_field(clicked["caption"], clicked["text"], since)
    finally:
        app.kill()
        app.wait()
    return 1 if heard.failures else 0


if __name__ == "__main__":
    sys.exit(main())
