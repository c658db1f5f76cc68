#!/usr/bin/env bash
# Placeholder until the subcommands land.
exit 0
