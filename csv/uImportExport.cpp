// filled in by the CSV format work
