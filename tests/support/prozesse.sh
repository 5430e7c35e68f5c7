# Sourced by the scripts that start programs on a private X server: watching, awaiting and ending
# children.

laeuft() { # PID: exists and is not a zombie (a child that ended stays one until waited for)
    local zustand
    [[ -n $1 && -r /proc/$1/stat ]] || return 1
    zustand=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || true)
    [[ -n $zustand && $zustand != Z ]]
}

beenden() { # PID: SIGTERM, a bounded wait, then SIGKILL; always reaps the child
    local pid=$1 i
    [[ -n $pid ]] || return 0
    if laeuft "$pid"; then
        kill -TERM "$pid" 2>/dev/null || true
        for ((i = 0; i < 50; i++)); do
            laeuft "$pid" || break
            sleep 0.1
        done
        laeuft "$pid" && kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null || true
}

warte_bis() { # SEKUNDEN BEFEHL...: runs the command every 0.05 s until it succeeds
    local ende=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < ende)) || return 1
        sleep 0.05
    done
}
