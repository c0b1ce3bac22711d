#!/usr/bin/env python3
# The list benchmark's pipeline written the usual Python way, for comparison: read the reply,
# parse it with json, load the rows into an in-memory sqlite3 table, run the screen's filter
# query, then every row sorted by unit name written with XlsxWriter (constant-memory mode) with
# the same 27 columns and display texts.
#
#   python3 python-pipeline.py REPLY.json OUT.xlsx
#
# Prints "python-phase: NAME ms: N" per phase, as nemora-bench-list reads them.
import json
import sqlite3
import sys
import time

try:
    import xlsxwriter
except ImportError:
    print("python: not run: XlsxWriter is missing (apt-get install python3-xlsxwriter)")
    sys.exit(2)

FIELDS = ["Serial", "WentVolume", "ReturnVolume", "DailyFlowMax", "WorkHours", "FluidTemperature",
          "BatteryVoltage", "SolenoidValveStatus", "ErrorCode", "SNR", "RSSI", "ReceveDateTime",
          "ReceveShamsiDate", "ReceveTime", "OrganName", "OrganCode", "FileNumber", "PastFewDays",
          "WentVolume2", "ReturnVolume2", "ContractNo", "Company", "PartNo", "NationalNo", "PrivateCode",
          "Mobile", "ccRaft", "ccBargasht", "OpennesPercent", "RemainingDays", "RemainingLiters"]
TYPES = {"WentVolume": "INTEGER", "ReturnVolume": "INTEGER", "DailyFlowMax": "REAL", "WorkHours": "INTEGER",
         "FluidTemperature": "REAL", "BatteryVoltage": "REAL", "SNR": "INTEGER", "PastFewDays": "INTEGER",
         "WentVolume2": "REAL", "ReturnVolume2": "REAL", "OpennesPercent": "INTEGER", "RemainingDays": "INTEGER",
         "RemainingLiters": "INTEGER"}
COLUMNS = ["ReceveShamsiDate", "ReceveTime", "PastFewDays", "Serial", "WentVolume", "WentVolume2", "ccRaft",
           "ReturnVolume", "ReturnVolume2", "ccBargasht", "DailyFlowMax", "WorkHours", "FluidTemperature",
           "BatteryVoltage", "SolenoidValveStatus", "OpennesPercent", "ErrorCode", "SNR", "RSSI", "OrganName",
           "FileNumber", "ContractNo", "PartNo", "PrivateCode", "Mobile", "RemainingDays", "RemainingLiters"]


def battery_text(v):
    if v is None or not v >= 2.8:
        return "0"
    if v > 3.6:
        return "100"
    return str(round((v - 2.8) * 100 / 0.8))


def main():
    reply_path, xlsx_path = sys.argv[1], sys.argv[2]
    clock = time.perf_counter()

    def phase(name):
        nonlocal clock
        now = time.perf_counter()
        print("python-phase: %s ms: %d" % (name, (now - clock) * 1000), flush=True)
        clock = now

    with open(reply_path, "rb") as f:
        body = f.read()
    phase("read")

    reply = json.loads(body)
    del body
    db = sqlite3.connect(":memory:")
    db.execute("CREATE TABLE vt(%s)" % ", ".join('"%s" %s' % (f, TYPES.get(f, "TEXT")) for f in FIELDS))
    insert = "INSERT INTO vt VALUES (%s)" % ", ".join("?" * len(FIELDS))

    def rows():
        for r in reply["data"]:
            went, back = r["WentVolume"], r["ReturnVolume"]
            yield (r["Serial"], went, back, r["DailyFlowMax"], r["WorkHours"], r["FluidTemperature"],
                   r["BatteryVoltage"], r["SolenoidValveStatus"], r["ErrorCode"], r["SNR"], str(r["RSSI"]),
                   r["ReceveDateTime"], r["ReceveShamsiDate"], r["ReceveTime"], r["OrganName"], r["OrganCode"],
                   r["FileNumber"], r["PastFewDays"], went / 1000, back / 1000, r["ContractNo"], r["Company"],
                   r["PartNo"], r["NationalNo"], r["PrivateCode"], r["Mobile"], str(went * 1000),
                   str(back * 1000), r["OpennesPercent"], r["RemainingDays"], r["RemainingLiters"])

    with db:
        db.executemany(insert, rows())
    count = len(reply["data"])
    del reply
    phase("parse+load")

    serial = db.execute("SELECT Serial FROM vt WHERE rowid = ?", (count // 2 + 1,)).fetchone()[0]
    filtered = db.execute("SELECT * FROM vt WHERE Serial = ? AND OrganCode LIKE ? AND BatteryVoltage >= ? "
                          "AND ErrorCode <> 0 ORDER BY ReceveShamsiDate DESC", (serial, "01%", 2.5)).fetchall()
    phase("query+sort")

    workbook = xlsxwriter.Workbook(xlsx_path, {"constant_memory": True})
    sheet = workbook.add_worksheet()
    sheet.right_to_left()
    bold = workbook.add_format({"bold": True})
    for c, name in enumerate(COLUMNS):
        sheet.write_string(0, c, name, bold)
    at = {f: i for i, f in enumerate(FIELDS)}
    index = [at[name] for name in COLUMNS]
    battery, error, valve = COLUMNS.index("BatteryVoltage"), COLUMNS.index("ErrorCode"), \
        COLUMNS.index("SolenoidValveStatus")
    row_number = 0
    for row in db.execute("SELECT * FROM vt ORDER BY OrganName"):
        row_number += 1
        for c, f in enumerate(index):
            value = row[f]
            if c == battery:
                sheet.write_string(row_number, c, battery_text(value))
            elif c == error:
                if value not in ("0", "0 ", " 0"):
                    sheet.write_string(row_number, c, "دارای خطا")
            elif c == valve:
                sheet.write_string(row_number, c, "باز" if (value or "")[:2] == "55" else "بسته")
            elif isinstance(value, str):
                if value:
                    sheet.write_string(row_number, c, value)
            elif value is not None:
                sheet.write_number(row_number, c, value)
    workbook.close()
    phase("sort-all+export")
    print("python-rows: %d filtered: %d" % (count, len(filtered)))


main()
