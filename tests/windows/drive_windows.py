"""The bank program's windows used as an accountant uses them: bank.exe runs on a virtual display
on a demo installation and is driven with real mouse clicks and keys, the controls found through
the accessibility tree; what it stored and made is then checked, and every step is kept as a
screenshot.

usage: drive_windows.py BUILD_DIR SOURCE_DIR OUT_DIR
(WINDOW_TESTS_ONLY=title runs one scenario: "register", "viewer", "error box", "skin 2", ...)
"""

import datetime
import hashlib
import os
import re
import shutil
import subprocess
import sys
import time
import traceback

import atspi_driver as d

DIALOG = "ZoviZezu VUZ"
PREVIEW = "Предварительный просмотр"
VIEWER = "DeziZA.exe"  # the viewer program, found by its name
QUESTION = "Confirm"
MONTHS = ["Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь",
          "Октябрь", "Ноябрь", "Декабрь"]
DAY_ZERO = datetime.date(1899, 12, 30)


class Installation:
    """A demo installation of the payroll system with the bank program in its program folder."""

    def __init__(self, build, source, root, employees=40):
        self.root = root
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(root)
        subprocess.run([os.path.join(build, "tools", "make-demo-installation"), root,
                        "--employees", str(employees)], check=True, stdout=subprocess.DEVNULL)
        for program in ("bank.exe", "DeziZA.exe"):
            shutil.copy2(os.path.join(build, "app", program), root)
        shutil.copytree(os.path.join(source, "Skins"), os.path.join(root, "Skins"))
        self.company = os.path.join(root, "FIRM1")

    def settings(self, path):
        """The sections of a settings file as {section: {key: value}}, names in upper case."""
        sections, current = {}, None
        with open(path, encoding="cp1251") as f:
            for line in f:
                line = line.strip()
                if line.startswith("[") and line.endswith("]"):
                    current = sections.setdefault(line[1:-1].upper(), {})
                elif "=" in line and current is not None and not line.startswith(";"):
                    key, value = line.split("=", 1)
                    current.setdefault(key.strip().upper(), value.strip())
        return sections

    def company_settings(self):
        return self.settings(os.path.join(self.company, "MORVA.INI"))

    def write_setting(self, path, section, key, value):
        """Sets one key, keeping every other line."""
        lines = []
        if os.path.exists(path):
            with open(path, encoding="cp1251") as f:
                lines = f.read().splitlines()
        out, in_section, done = [], False, False
        for line in lines:
            stripped = line.strip()
            if stripped.startswith("["):
                if in_section and not done:
                    out.append("%s=%s" % (key, value))
                    done = True
                in_section = stripped[1:-1].upper() == section.upper()
            elif in_section and stripped.split("=", 1)[0].strip().upper() == key.upper():
                if not done:
                    out.append("%s=%s" % (key, value))
                    done = True
                continue
            out.append(line)
        if not done:
            if not in_section:
                out.append("[%s]" % section)
            out.append("%s=%s" % (key, value))
        with open(path, "w", encoding="cp1251", newline="\r\n") as f:
            f.write("\n".join(out) + "\n")

    def set_company(self, section, key, value):
        self.write_setting(os.path.join(self.company, "MORVA.INI"), section, key, value)

    def set_global(self, section, key, value):
        self.write_setting(os.path.join(self.root, "MORVA.INI"), section, key, value)

    def tables(self):
        """The payroll tables and their indexes with a digest of each."""
        digests = {}
        for folder, _, files in os.walk(self.root):
            for f in files:
                if f.upper().endswith((".DBF", ".NTX")):
                    path = os.path.join(folder, f)
                    with open(path, "rb") as data:
                        digests[path] = hashlib.sha256(data.read()).hexdigest()
        return digests

    def start(self, *args, env_extra=None):
        env = dict(os.environ)
        env.update({"LANG": "C", "LC_ALL": "C", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_ACCESSIBILITY": "1"})
        env.pop("QT_QPA_PLATFORM", None)
        env.update(env_extra or {})
        log = open(os.path.join(self.root, "bank-output.txt"), "ab")
        # A session of its own, so that the viewer it starts ends with it should a step fail.
        process = subprocess.Popen([os.path.join(self.root, "bank.exe")] + list(args),
                                   cwd=self.root, env=env, stdout=log, stderr=log,
                                   start_new_session=True)
        STARTED.append(process)
        return process


STARTED = []


def stop_started():
    """Ends what a failed scenario left running: the programs it started and their children."""
    while STARTED:
        process = STARTED.pop()
        if process.poll() is None:
            try:
                os.killpg(process.pid, 9)
            except ProcessLookupError:
                pass
            process.wait()


def check_tables_kept(check, inst, before):
    """Every table and index that was there before the run is byte-identical (the module only
    adds the indexes it finds missing)."""
    after = inst.tables()
    changed = [os.path.relpath(p, inst.root) for p, digest in before.items() if after.get(p) != digest]
    check.that(not changed, "every payroll table is byte-identical afterwards %s" % changed)


def ended(process, timeout=20):
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        raise d.DriveError("the program did not end")


class Check:
    def __init__(self):
        self.failures = []

    def that(self, condition, what):
        print("  %s %s" % ("ok  " if condition else "FAIL", what), flush=True)
        if not condition:
            self.failures.append(what)


def radio(dialog, caption):
    return d.find_one(dialog, "radio button", caption)


def press_button(screen, window, caption):
    screen.click(d.find_one(window, "push button", caption))


def button_names(window):
    return sorted(d.name(b) for b in d.find_all(window, "push button"))


def close_notice(screen, check, text):
    """An information box of the dialog: its text seen, closed with its OK button."""
    box = d.wait_window("Information", 5)
    seen = " ".join(d.name(n) for n in d.find_all(box, "label"))
    check.that(text in seen, "the notice says %r" % text)
    screen.shot("notice-" + text.split()[0].lower())
    press_button(screen, box, "OK")
    d.wait_gone("Information", 5)


def pick_from_open_list(screen, wanted=None, index=None):
    items = d.popup_items()
    chosen = items[index] if index is not None else next(i for i in items if d.name(i) == wanted)
    label = d.name(chosen)
    screen.click(chosen)
    return label


def scenario_register(build, source, out, screen, check):
    """REESTR_BANK with the mouse: lookups, month, calendar, notices, preview, question, file."""
    inst = Installation(build, source, os.path.join(out, "register"))
    inst.set_company("Main", "bFRView", "0")  # the built-in preview
    # No department, bank or kind chosen yet: the lookups start empty.
    inst.set_company("Main", "sShop", "")
    inst.set_company("Bank", "sBikMan", "")
    inst.set_company("Vedom", "sVidNY", "")
    before = inst.tables()
    bank = inst.start("REESTR_BANK", "1")
    dialog = d.wait_window(DIALOG)
    screen.shot("dialog-conditions")

    # Notices of choices left without their values: the dialog tells and stays.
    screen.click(radio(dialog, "     ------------------------"))
    press_button(screen, dialog, "OK")
    close_notice(screen, check, "Банк не выбран")
    screen.click(radio(dialog, "Зарплатный "))
    screen.click(radio(dialog, "Только     ----------------- "))
    press_button(screen, dialog, "OK")
    close_notice(screen, check, "Вид не выбран")
    screen.click(radio(dialog, "Расчёт"))
    shop_item = radio(dialog, "Отдел №        ----")
    screen.click(shop_item)
    press_button(screen, dialog, "OK")
    close_notice(screen, check, "Отдел не выбран")

    # The department lookup opened by a click, a row picked with the mouse.
    shop = d.on_line_of(dialog, shop_item, "combo box")
    screen.click(shop)
    check.that(d.enabled(shop), "a click leaves the department lookup enabled")
    try:
        items = d.popup_items()
        check.that(len(items) >= 2, "the department list opens on a click")
        screen.shot("department-list-open")
        department = d.name(items[1])
        screen.click(items[1])
    except d.DriveError as error:
        screen.shot("department-list-missing")
        check.that(False, "the department list opens on a click (%s)" % error)
        department = None
    time.sleep(0.5)
    if department:
        check.that(department in d.text_of(shop), "the lookup shows the department picked")

    # The employee lookup through the keyboard: F4 and Alt+Down open it.
    one_item = radio(dialog, "    ---- Только одного ---")
    screen.click(one_item)
    employee = d.on_line_of(dialog, one_item, "combo box")
    screen.click(employee)
    screen.key("Escape")
    check.that(d.enabled(employee), "closing the employee list leaves the lookup enabled")
    for keys in (("F4",), ("alt+Down",)):
        screen.key(*keys)
        try:
            check.that(len(d.popup_items(3)) > 1, "%s opens the employee list" % keys[0])
        except d.DriveError:
            check.that(False, "%s opens the employee list" % keys[0])
        screen.key("Escape")
    # Leaving the lookup for another control disables it, its value kept.
    kept = d.text_of(employee)
    screen.key("Tab")
    time.sleep(0.3)
    check.that(not d.enabled(employee) and d.text_of(employee) == kept,
               "Tab out of the employee lookup disables it and keeps %r" % kept)
    screen.click(shop_item)
    check.that(d.enabled(shop), "choosing «Отдел №» again enables the department lookup")

    # The month from its list.
    month_box = next(b for b in d.find_all(dialog, "combo box") if d.text_of(b) in MONTHS)
    screen.click(month_box)
    screen.shot("month-list-open")
    pick_from_open_list(screen, wanted="Март")
    check.that(d.text_of(month_box) == "Март", "the month list shows March")

    # The register's date from the calendar: a day later than shown.
    date_edit = d.find_all(dialog, "spin button")[0]
    x, y, w, h = d.extents(date_edit)
    screen.click_at(x + w - 6, y + h // 2)
    screen.shot("calendar-open")
    calendar_names = " ".join(d.name(n) for w_ in d.windows() for n in d.walk(w_))
    check.that(any(m in calendar_names for m in MONTHS), "the calendar names its month in Russian")
    shown = d.text_of(date_edit)
    screen.key("Right", "Return")
    time.sleep(0.3)
    try:
        register_date = datetime.datetime.strptime(shown, "%d.%m.%Y").date() + datetime.timedelta(1)
    except ValueError:
        register_date = None
    check.that(register_date is not None and
               d.text_of(date_edit) == register_date.strftime("%d.%m.%Y"),
               "the calendar set the next day (%s)" % d.text_of(date_edit))

    # The folder browser and the help window: the platform's dialogs, in Russian.
    folder_edit = next(e for e in d.find_all(dialog, "text") if d.text_of(e).startswith("/"))
    x, y, w, h = d.extents(folder_edit)
    screen.click_at(x + w - 10, y + h // 2)
    browser = d.wait_for("the folder browser", lambda: next(
        (win for win in d.windows() if d.showing(win) and d.name(win) not in (DIALOG, "")
         and d.find_all(win, "push button")), None), 10)
    screen.shot("folder-browser")
    check.that(d.name(browser) != "Find Directory" and "Выбрать" in button_names(browser),
               "the folder browser speaks Russian (%r, %s)" % (d.name(browser),
                                                               button_names(browser)))
    screen.key("Escape")
    d.wait_gone(d.name(browser), 5)
    press_button(screen, dialog, "Помощь")
    help_window = d.wait_window("Условия подготовки документов для банка", 10)
    screen.shot("help")
    check.that(button_names(help_window) == ["Закрыть"],
               "the help window closes with «Закрыть» (%s)" % button_names(help_window))
    press_button(screen, help_window, button_names(help_window)[0])
    d.wait_gone("Условия подготовки документов для банка", 5)

    # Page 2 and back.
    screen.click(d.find_one(dialog, "page tab", "Дополнительные реквизиты"))
    screen.shot("dialog-details")
    screen.click(d.find_one(dialog, "page tab", "Условия подготовки"))

    press_button(screen, dialog, "OK")
    d.wait_window(PREVIEW, 30)
    screen.shot("preview-department")
    screen.key("Escape")

    question = d.wait_window(QUESTION, 15)
    screen.shot("question")
    check.that(button_names(question) == ["Да", "Нет"],
               "the final question's buttons are Да and Нет (%s)" % button_names(question))
    yes = [b for b in d.find_all(question, "push button") if d.name(b) in ("Да", "Yes", "&Yes")]
    screen.click(yes[0])
    notice = d.wait_window("Файл для банка", 30)
    screen.shot("file-notice")
    no = [b for b in d.find_all(notice, "push button") if d.name(b) in ("Нет", "No", "&No")]
    screen.click(no[0])
    check.that(ended(bank) == 0, "the run ends with exit code 0")

    stored = inst.company_settings()
    main, bank_section = stored.get("MAIN", {}), stored.get("BANK", {})
    check.that(main.get("IFILSPIS") == "1", "«Отдел №» stored (iFilSpis=%s)" % main.get("IFILSPIS"))
    check.that(main.get("ILASTMES") == "3", "March stored (iLastMes=%s)" % main.get("ILASTMES"))
    if register_date:
        check.that(main.get("IDATESOST") == str((register_date - DAY_ZERO).days),
                   "the calendar's day stored (iDateSost=%s)" % main.get("IDATESOST"))
    shop_code = main.get("SSHOP", "")
    check.that(shop_code != "" and main.get("SFILSPIS", "").startswith("SHOP = "),
               "the picked department stored (sShop=%r, sFilSpis=%r)"
               % (shop_code, main.get("SFILSPIS")))
    folder = bank_section.get("SPATHBANK", inst.root)
    made = [f for f in os.listdir(folder) if f.upper().endswith(".XML")] if os.path.isdir(folder) \
        else []
    check.that(len(made) == 1, "one exchange file made (%s)" % made)
    check_tables_kept(check, inst, before)


def scenario_preview(build, source, out, screen, check):
    """The preview of a register of three pages: the keys and the wheel on the pages, the zoom."""
    inst = Installation(build, source, os.path.join(out, "preview"), employees=90)
    inst.set_company("Main", "bFRView", "0")
    bank = inst.start("REESTR_BANK", "1")
    d.wait_window(DIALOG)
    screen.key("Return")  # OK has the focus when the dialog opens
    preview = d.wait_window(PREVIEW, 30)
    pages = d.find_one(preview, None, "Страницы")
    label = lambda: " ".join(d.name(n) for n in d.find_all(preview, "label"))
    screen.shot("preview-page-width")
    check.that("Страница 1 из" in label(), "the preview opens on page 1 (%s)" % label())
    screen.key("Next")
    check.that("Страница 2 из" in label(), "PgDn turns to page 2 (%s)" % label())
    screen.key("Home")
    check.that("Страница 1 из" in label(), "Home goes back to page 1 (%s)" % label())
    screen.wheel(pages, 12)
    check.that("Страница 1 из" not in label(), "the wheel scrolls into the next page (%s)" % label())
    screen.key("Home")
    zoom = d.find_all(preview, "combo box")[0]
    screen.click(zoom)
    pick_from_open_list(screen, wanted="Страница целиком")
    screen.shot("preview-whole-page")
    screen.wheel(pages, 1)
    check.that("Страница 2 из" in label(), "a wheel notch turns a whole page (%s)" % label())
    # Ctrl+F finds a text and shows its page.
    screen.key("ctrl+f")
    d.wait_window("Найти", 10)
    subprocess.run(["xdotool", "type", "--delay", "80", "Итого"], check=True)
    screen.shot("preview-find")
    screen.key("Return")
    d.wait_gone("Найти", 5)
    found = re.search(r"Страница (\d+) из (\d+)", label())
    check.that(found is not None and found.group(1) == found.group(2),
               "Ctrl+F finds «Итого» on the last page (%s)" % label())
    screen.shot("preview-found")
    screen.key("Home")
    screen.key("End")
    shown = re.search(r"Страница (\d+) из (\d+)", label())
    check.that(shown is not None and shown.group(1) == shown.group(2) and int(shown.group(2)) >= 3,
               "End goes to the last of three or more pages (%s)" % label())
    screen.shot("preview-last-page")
    screen.key("Escape")
    question = d.wait_window(QUESTION, 15)
    screen.click(d.find_one(question, "push button", "Нет"))
    check.that(ended(bank) == 0, "the run ends with exit code 0")


def scenario_viewer(build, source, out, screen, check):
    """The viewer DeziZA.exe shows the register, pages with the keys, and gives the run back."""
    inst = Installation(build, source, os.path.join(out, "viewer"))
    bank = inst.start("REESTR_BANK", "1")
    d.wait_window(DIALOG)
    screen.key("Return")
    viewer = d.wait_program_window(VIEWER, 30)
    screen.shot("viewer")
    label = lambda: " ".join(d.name(n) for n in d.find_all(viewer, "label"))
    screen.key("Next")
    check.that("Страница 2 из" in label(), "PgDn turns the viewer's page (%s)" % label())
    screen.key("Escape")
    question = d.wait_window(QUESTION, 15)
    no = [b for b in d.find_all(question, "push button") if d.name(b) in ("Нет", "No", "&No")]
    screen.click(no[0])
    check.that(ended(bank) == 0, "the run with the viewer ends with exit code 0")


def scenario_error(build, source, out, screen, check):
    """A damaged installation: the error box in Russian, the detail behind «Подробнее»."""
    inst = Installation(build, source, os.path.join(out, "error"), employees=5)
    for folder, _, files in os.walk(inst.company):
        for f in files:
            if f.upper() == "FIRMA.DBF":
                with open(os.path.join(folder, f), "r+b") as table:
                    table.truncate(20)  # a table cut short by a failed copy
    before = inst.tables()
    bank = inst.start("REESTR_BANK", "1")
    box = d.wait_window("Банк", 30)
    screen.shot("error-box")
    text = " ".join(d.name(n) for n in d.find_all(box, "label"))
    check.that("::" not in text and "FIRMA" in text.upper(),
               "the error box names the table without a C++ type (%s)" % text[:120])
    try:
        screen.click(d.find_one(box, None, "Подробнее"))
        screen.shot("error-box-details")
    except d.DriveError:
        check.that(False, "the error box has a «Подробнее» button")
    press_button(screen, box, "OK")
    check.that(ended(bank) == 1, "the run ends with exit code 1")
    check_tables_kept(check, inst, before)


def scenario_waiting(build, source, out, screen, check):
    """Another run holds the program folder: OK brings a window that waits; giving up writes
    nothing, and once the other run is done the waiting one goes on by itself."""
    inst = Installation(build, source, os.path.join(out, "waiting"), employees=12)
    settings = os.path.join(inst.company, "MORVA.INI")
    # flock holds the lock for its child: the whole group is ended when the other run is done.
    other = subprocess.Popen(["flock", os.path.join(inst.root, "bank.lck"), "sleep", "120"],
                             start_new_session=True)
    STARTED.append(other)
    time.sleep(0.5)
    with open(settings, "rb") as f:
        stored = f.read()

    bank = inst.start("REESTR_BANK", "1")
    d.wait_window(DIALOG)
    screen.key("Return")
    waiting = d.wait_window("Банк", 15)
    screen.shot("waiting-for-another-run")
    texts = " ".join(d.name(n) for n in d.find_all(waiting, "label"))
    check.that("Идёт другой расчёт в этой папке, ожидание..." in texts,
               "the waiting window says why (%s)" % texts)
    press_button(screen, waiting, "Прекратить")
    check.that(ended(bank) == 0, "giving up the wait ends the run with exit code 0")
    with open(settings, "rb") as f:
        check.that(f.read() == stored, "giving up the wait writes no setting")
    check.that(not os.path.exists(os.path.join(inst.root, "man.txt")),
               "giving up the wait writes no working file")

    bank = inst.start("REESTR_BANK", "1")
    d.wait_window(DIALOG)
    screen.key("Return")
    d.wait_window("Банк", 15)
    os.killpg(other.pid, 9)
    other.wait()
    viewer = d.wait_program_window(VIEWER, 30)
    check.that(viewer is not None, "the run goes on once the other one is done")
    screen.shot("waiting-over-the-form")
    screen.key("Escape")
    question = d.wait_window(QUESTION, 15)
    screen.click(d.find_all(question, "push button")[-1])
    check.that(ended(bank) == 0, "the run that waited ends with exit code 0")


def scenario_skin_tour(build, source, out, screen, check, skin):
    """Each window once under a skin (0: none), for a person to look at: the dialog's two pages
    and its calendar, the printed form in the viewer at page width and whole page (the viewer is
    the preview window), the final question, and an error box after the skin is on."""
    inst = Installation(build, source, os.path.join(out, "skin%d" % skin), employees=30)
    inst.set_global("Skin", "bFirstGamma", "0")
    inst.set_global("Skin", "iGamma", str(skin))
    bank = inst.start("REESTR_BANK", "1")
    dialog = d.wait_window(DIALOG)
    screen.shot("skin%d-dialog-conditions" % skin)
    date_edit = d.find_all(dialog, "spin button")[0]
    x, y, w, h = d.extents(date_edit)
    screen.click_at(x + w - 6, y + h // 2)
    screen.shot("skin%d-calendar" % skin)
    screen.key("Escape")
    screen.click(d.find_one(dialog, "page tab", "Дополнительные реквизиты"))
    screen.shot("skin%d-dialog-details" % skin)
    press_button(screen, dialog, "OK")
    viewer = d.wait_program_window(VIEWER, 30)
    screen.shot("skin%d-viewer-page-width" % skin)
    screen.click(d.find_all(viewer, "combo box")[0])
    zooms = [d.name(i) for i in d.popup_items()]
    check.that("Страница целиком" in zooms, "skin %d: the zoom offers the whole page" % skin)
    if "Страница целиком" in zooms:
        pick_from_open_list(screen, wanted="Страница целиком")
        screen.shot("skin%d-viewer-whole-page" % skin)
    else:
        screen.key("Escape")
    screen.key("Escape")
    question = d.wait_window(QUESTION, 15)
    screen.shot("skin%d-question" % skin)
    check.that(button_names(question) == ["Да", "Нет"],
               "skin %d: the question's buttons are Да and Нет (%s)" % (skin, button_names(question)))
    screen.click(d.find_all(question, "push button")[-1])
    ended(bank)

    # BIK.DBF is opened with the dialog, after the skin is on: a damaged one ends the run.
    for folder, _, files in os.walk(inst.root):
        for f in files:
            if f.upper() == "BIK.DBF":
                with open(os.path.join(folder, f), "r+b") as table:
                    table.truncate(20)
    bank = inst.start("REESTR_BANK", "1")
    box = d.wait_window("Банк", 30)
    screen.shot("skin%d-error-box" % skin)
    press_button(screen, box, "OK")
    check.that(ended(bank) == 1, "skin %d: the error ends the run with exit code 1" % skin)


def main():
    build, source, out = sys.argv[1:4]
    screen = d.Screen(os.path.join(out, "screenshots"))
    check = Check()
    scenarios = [("register", scenario_register), ("preview", scenario_preview),
                 ("viewer", scenario_viewer),
                 ("error box", scenario_error), ("waiting", scenario_waiting)]
    scenarios += [("skin %d" % n, lambda *a, n=n: scenario_skin_tour(*a, skin=n))
                  for n in range(0, 5)]
    only = os.environ.get("WINDOW_TESTS_ONLY")  # e.g. "register" while mending one scenario
    for title, scenario in scenarios:
        if only and title != only:
            continue
        print("%s:" % title, flush=True)
        started = time.time()
        try:
            scenario(build, source, out, screen, check)
        except Exception as error:  # one scenario's fault must not hide the others'
            screen.shot("fault-" + title.replace(" ", "-"))
            traceback.print_exc()
            check.that(False, "%s ran to its end (%s)" % (title, error))
        finally:
            stop_started()
        print("  (%.0f s)" % (time.time() - started), flush=True)
    passed = not check.failures
    print("%d screenshots in %s" % (len(screen.shots), screen.shots_dir))
    print("%d passed, %d failed" % (1 if passed else 0, 0 if passed else 1))
    for failure in check.failures:
        print("FAILED:", failure)
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
