#!/usr/bin/env python3
"""Drives the payment page in Debian's headless Chromium through chromedriver (the
Debian selenium client): checks what the page shows, presses Pay on one order and
Cancel on another, and waits for the page's answer. Exit 0 when all held, 2 when
the browser is missing, 1 with the reason otherwise."""

import argparse
import base64
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile


def spki_hash(cert_file):
    """Base64 SHA-256 of the certificate's public key: Chromium trusts exactly that key."""
    pub = subprocess.run(["openssl", "x509", "-in", cert_file, "-noout", "-pubkey"],
                         check=True, capture_output=True).stdout
    der = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "der"], input=pub,
                         check=True, capture_output=True).stdout
    return base64.b64encode(hashlib.sha256(der).digest()).decode()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cert", required=True, help="the server's certificate (PEM)")
    ap.add_argument("--pay", required=True, help="payment link to pay")
    ap.add_argument("--cancel", required=True, help="payment link to cancel")
    ap.add_argument("--expect-title", required=True)
    ap.add_argument("--expect-price", required=True)
    ap.add_argument("--expect-channel", required=True)
    ap.add_argument("--screenshots", default="", help="folder for before/after pictures")
    args = ap.parse_args()

    chromium = shutil.which("chromium")
    driver_path = shutil.which("chromedriver")
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support import expected_conditions as ec
        from selenium.webdriver.support.ui import WebDriverWait
    except ImportError:
        chromium = None
    if not chromium or not driver_path:
        print("chromium, chromium-driver or python3-selenium is not installed")
        return 2

    profile = tempfile.mkdtemp(prefix="corvath-browser-")
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    options.add_argument("--headless=new")
    options.add_argument("--window-size=480,860")
    options.add_argument("--user-data-dir=" + profile)
    options.add_argument("--ignore-certificate-errors-spki-list=" + spki_hash(args.cert))
    options.add_argument("--disable-gpu")
    options.add_argument("--disable-dev-shm-usage")
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox cannot run as root
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    try:
        wait = WebDriverWait(driver, 15)

        def shot(name):
            if args.screenshots:
                driver.save_screenshot(os.path.join(args.screenshots, name))

        driver.get(args.pay + "?uniwebview=1")
        for element, want in (("title", args.expect_title), ("price", args.expect_price),
                              ("channel", args.expect_channel)):
            got = driver.find_element(By.ID, element).text
            if want not in got:
                print(f"{element} shows {got!r}, expected {want!r}")
                return 1
        pay = driver.find_element(By.ID, "pay")
        cancel = driver.find_element(By.ID, "cancel")
        if pay.text != "Pay" or cancel.text != "Cancel":
            print(f"buttons read {pay.text!r} and {cancel.text!r}")
            return 1
        shot("pay_before.png")
        pay.click()
        wait.until(ec.text_to_be_present_in_element((By.ID, "result"), "Payment complete"))
        if driver.find_element(By.ID, "actions").is_displayed():
            print("the buttons are still shown after paying")
            return 1
        shot("pay_after.png")
        # Opening the link again shows the finished order, not the buttons.
        driver.get(args.pay)
        wait.until(ec.text_to_be_present_in_element((By.ID, "result"), "Payment complete"))

        driver.get(args.cancel)
        driver.find_element(By.ID, "cancel").click()
        wait.until(ec.text_to_be_present_in_element((By.ID, "result"), "Payment cancelled"))
        shot("cancel_after.png")
        return 0
    except Exception as e:  # the reason is what the C++ test reports
        print(f"browser step failed: {type(e).__name__}: {e}")
        return 1
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
