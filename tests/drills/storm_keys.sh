# shellcheck shell=bash
# Random keys for the key storms, as tmux or xdotool names them. Source it.
# No storm may end the game by itself, so no quit word can be typed (no Q, D or X:
# QUIT, Q, END, EXIT; PUNCH OLDMAN needs a D too), and none of the keys that end or
# stop the program is among them (Ctrl+C, Ctrl+Break, Alt+F4). Ctrl+G is left out as
# well: each would pause the game a quarter of a second. The window's keys have no Alt:
# several storms run at once there, and Alt from one with Ctrl and an arrow from the other
# would move the window manager to another desktop.

storm_letters=(a b c e f g h i j k l m n o p r s t u v w y z)
storm_digits=(0 1 2 3 4 5 6 7 8 9)
storm_tmux_named=(Enter Enter Enter BSpace BSpace Tab Escape Space Space Up Down Left Right
  Home End PPage NPage IC DC F1 F2 F3 F5 F8 F10 F12 C-a C-b C-e C-f C-h C-j C-k C-l
  M-a M-b M-1 C-Up M-Left BTab)
storm_xdotool_named=(Return Return Return BackSpace BackSpace Tab Escape space space Up Down
  Left Right Home End Prior Next Insert Delete F1 F2 F3 F5 F8 F10 F12 ctrl+a ctrl+b
  ctrl+e ctrl+h ctrl+j ctrl+1 shift+Tab shift+a shift+m comma period minus slash
  Shift_L Control_L)
storm_tmux_punctuation=(',' . - '=' / ! @ % + : '<' '>')

# Seeds the random keys and prints the seed, so that a failing storm can be replayed:
# DUNMARROW_STORM_SEED=N gives the same keys again (sent at the same pace, so cut at
# about the same place).
seed_storm() {
  local seed=${DUNMARROW_STORM_SEED:-$(((RANDOM << 15 | RANDOM) % 1000000))}
  echo "storm seed: $seed (replay: DUNMARROW_STORM_SEED=$seed)"
  RANDOM=$seed
}

# A storm is 10,000 keys or more, typed over 10 s or more: over 1,000 a second where the
# harness can type that fast.
StormKeys=10000

# The check that the harness typed the storm: SENT keys in TOOK ms. A harness behind its
# pace sends larger writes; one that still could not type 1,000 keys a second on this
# machine says so, and how long it typed instead. Only one that could not send the whole
# storm within its minute fails, and as the harness's failure, not the game's.
storm_typed() {
  local sent=$1 took=$2 rate
  rate=$((sent * 1000 / (took > 0 ? took : 1)))
  echo "storm: $sent keys in $took ms, $rate a second"
  if ((rate <= 1000)); then
    echo "storm: the harness typed only $rate keys a second on this machine" \
      "(load $(cut -d' ' -f1-3 /proc/loadavg)), not over 1,000: it typed for $took ms instead of 10 s"
  fi
  check "storm: the harness typed the storm, $sent keys over $took ms (at least $StormKeys over at least 10 s)" \
    test "$sent" -ge "$StormKeys" -a "$took" -ge 10000
}

# The mix of keys for each flavour: a roll of 0 to 99 takes a key from the first list
# whose bound it is under.
storm_tmux_mix=(55 storm_letters 65 storm_digits 72 storm_tmux_punctuation 100 storm_tmux_named)
storm_xdotool_mix=(60 storm_letters 70 storm_digits 100 storm_xdotool_named)

# Writes CALLS lines of KEYS words each to FILE: random keys for FLAVOUR (tmux or xdotool).
make_storm_calls() {
  local flavour=$1 keys=$2 calls=$3 file=$4 c k m r line
  local -n mix=storm_${flavour}_mix
  : >"$file"
  for ((c = 0; c < calls; c++)); do
    line=""
    for ((k = 0; k < keys; k++)); do
      r=$((RANDOM % 100))
      for ((m = 0; m < ${#mix[@]}; m += 2)); do
        ((r < mix[m])) || continue
        local -n list=${mix[m + 1]}
        line+="${list[RANDOM % ${#list[@]}]} "
        break
      done
    done
    echo "$line" >>"$file"
  done
}
