# Writes the input scripts of the menu runs from the tap positions of the buttons at 1280x720.
# Positions come from the scene layout (window coordinates, origin top-left): keep them in step
# with assets/scenes/*.json when a button moves.
import json, os
HERE = os.path.dirname(os.path.abspath(__file__))
TAPS = {
    'Play': (640, 360), 'Single': (640, 256), 'TwoPlayers': (640, 388), 'Weapons': (640, 520), 'Back': (76, 72),
    'Level1': (340, 350), 'Level2': (640, 350), 'Level3': (940, 350),
    'PreviousMap': (134, 356), 'NextMap': (766, 356), 'FewerPlayers': (894, 348), 'MorePlayers': (1066, 348),
    'Start': (980, 510),
}

def script(name, steps, tail=60):
    events, frame = [], 10
    for step in steps:
        if step.startswith('key:'):
            k = step[4:]
            events += [{'frame': frame, 'type': 'keyDown', 'key': k}, {'frame': frame + 1, 'type': 'keyUp', 'key': k}]
        else:
            x, y = TAPS[step]
            events += [{'frame': frame, 'type': 'pointerMove', 'x': x, 'y': y},
                       {'frame': frame, 'type': 'pointerDown', 'x': x, 'y': y},
                       {'frame': frame + 2, 'type': 'pointerUp', 'x': x, 'y': y}]
        frame += 12
    with open(os.path.join(HERE, name + '.input.json'), 'w') as f:
        f.write('{\n  "seed": 1,\n  "screen": [1280, 720],\n  "events": [\n')
        f.write(',\n'.join('    ' + json.dumps(e) for e in events))
        f.write('\n  ]\n}\n')
    with open(os.path.join(HERE, name + '.frames'), 'w') as f:
        f.write(f'{frame + tail}\n')

script('single', ['Play', 'Single', 'Back', 'Weapons', 'Back', 'Back', 'Play', 'Single', 'Level2', 'NextMap',
                  'Start', 'PreviousMap', 'MorePlayers', 'Back', 'Level3', 'Start'])
script('two_players', ['key:Return', 'key:Return', 'key:Escape', 'Play', 'TwoPlayers', 'key:Escape', 'key:Down',
                       'key:Down', 'key:Return', 'FewerPlayers', 'key:Return', 'key:Return'])
script('gold', ['Play', 'Single', 'Level1', 'NextMap', 'NextMap', 'NextMap', 'Start', 'PreviousMap', 'Start'])
