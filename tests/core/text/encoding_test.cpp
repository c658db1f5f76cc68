// Tests of the encoding conversions.
