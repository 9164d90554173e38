"""What the end-to-end scripts share beyond common.py, by concern. Only the scripts import these
modules; no script imports another script."""
