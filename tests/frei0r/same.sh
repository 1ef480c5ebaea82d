# Sourced by the host comparisons: same WHAT HOST_FILE TOOL_FILE counts a failure unless both files
# hold the same bytes (and the host wrote any).
failures=0
same() {
    if cmp -s "$2" "$3" && [ -s "$2" ]; then
        echo "same: $1"
    else
        echo "DIFFERENT: $1"
        failures=$((failures + 1))
    fi
}
