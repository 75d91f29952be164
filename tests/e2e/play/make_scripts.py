# Writes the input scripts of the play runs: a fresh player goes from the home scene through the
# menus (keys or controller only), chooses two players with one character each, and plays: green
# takes slot 0, turns the aim and fires; blue walks off the left edge of the field, so green wins.
# Times are unscaled seconds; menu steps come a quarter second apart.
import json, os
HERE = os.path.dirname(os.path.abspath(__file__))

def key(t, name, hold=0.1):
    return [{'time': round(t, 3), 'type': 'keyDown', 'key': name},
            {'time': round(t + hold, 3), 'type': 'keyUp', 'key': name}]

def button(t, name, hold=0.1):
    return [{'time': round(t, 3), 'type': 'padDown', 'pad': 0, 'name': name},
            {'time': round(t + hold, 3), 'type': 'padUp', 'pad': 0, 'name': name}]

def stick(t, name, value, hold):
    return [{'time': round(t, 3), 'type': 'padAxis', 'pad': 0, 'name': name, 'value': value},
            {'time': round(t + hold, 3), 'type': 'padAxis', 'pad': 0, 'name': name, 'value': 0.0}]

def run(press, menu, match):
    """menu: names pressed a quarter second apart ('wait' pauses half a second); match: (delay, events) steps."""
    events, t = [], 0.5
    for step in menu:
        if step == 'wait':
            t += 0.5
            continue
        events += press(t, step)
        t += 0.25
    for delay, make in match:
        t += delay
        made = make(t)
        events += made
        t = max([t] + [e['time'] for e in made])
    events.sort(key=lambda e: e['time'])
    return events, t

def write(name, events, end):
    with open(os.path.join(HERE, name + '.input.json'), 'w') as f:
        f.write('{\n  "seed": 1,\n  "events": [\n')
        f.write(',\n'.join('    ' + json.dumps(e) for e in events))
        f.write('\n  ]\n}\n')
    with open(os.path.join(HERE, name + '.frames'), 'w') as f:
        f.write(f'{int(end * 60) + 60}\n')

# Home: the first key shows the focus, the second presses Play. Mode: focus, down to two players,
# press. Map: focus (Start), up to the minus button, press twice (1 per team), right, down to
# Start, press.
MENU_KEYS = ['Return', 'Return', 'wait', 'Return', 'Down', 'Return', 'wait', 'wait',
             'Return', 'Up', 'Return', 'Return', 'Right', 'Down', 'Return']
events, end = run(key, MENU_KEYS, [
    (3.0, lambda t: key(t, 'Space')),       # green's dialog: starts the turn when let go
    (0.5, lambda t: key(t, '1')),           # slot 0
    (0.3, lambda t: key(t, 'Q', 0.4)),      # raise the aim
    (0.2, lambda t: key(t, 'R', 0.3)),      # more power
    (0.2, lambda t: key(t, 'Return')),      # fire
    (6.0, lambda t: key(t, 'Space')),       # blue's dialog
    (0.5, lambda t: key(t, 'Left', 14.0)),  # walk off the field
    (3.0, lambda t: key(t, 'Return')),      # the game-over panel: back home
    (1.0, lambda t: []),
])
write('keyboard', events, end)

PAD_MENU = {'Return': 'a', 'Down': 'dpdown', 'Up': 'dpup', 'Right': 'dpright'}
events, end = run(lambda t, s: button(t, PAD_MENU[s]), MENU_KEYS, [
    (3.0, lambda t: button(t, 'a')),                 # green's turn starts when A is let go
    (0.5, lambda t: button(t, 'y')),                 # the first open slot
    (0.3, lambda t: stick(t, 'righty', -1.0, 0.4)),  # right stick up: more power
    (0.2, lambda t: button(t, 'leftshoulder', 0.4)), # raise the aim
    (0.2, lambda t: button(t, 'x')),                 # fire
    (6.0, lambda t: button(t, 'a')),                 # blue's turn
    (0.5, lambda t: stick(t, 'leftx', -1.0, 14.0)),  # walk off the field
    (3.0, lambda t: button(t, 'a')),                 # the game-over panel: back home
    (1.0, lambda t: []),
])
write('controller', events, end)
