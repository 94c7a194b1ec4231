#include "core/validation/tests/ValidSession.hpp"

namespace mavrelund::testing {

QVXSession validSession() {
    QVXSession session;
    session.sampleRate = 48000;

    QVXBus main;
    main.name = "Main";
    main.format = "stereo";
    main.id = 1;
    main.channels = 2;
    QVXBus fx;
    fx.name = "FX";
    fx.format = "stereo";
    fx.id = 2;
    fx.channels = 2;
    session.buses = {main, fx};

    QVXPoolFile file;
    file.id = "pool-1";
    file.path = "Audio/Dialog.wav";
    session.poolFiles = {file};

    QVXMIDISource source;
    source.id = "m1";
    source.lengthTick = 960000;
    QVXMIDINote note;
    note.pitch = 60;
    note.durTick = 480000;
    note.velocity = 100;
    source.notes = {note};
    session.midiSources = {source};

    QVXTrack dialog("t1", "Dialog");
    dialog.setKindName("audio");
    dialog.format = "stereo";
    dialog.output = "Main";
    dialog.outputBusId = 1;
    QVXNestedClip clip;
    clip.name = "Line 1";
    clip.sourcePoolID = "pool-1";
    clip.start = 0;
    clip.end = 48000;
    dialog.clips = {clip};
    QVXInsert insert(0);
    insert.name = "EQ";
    insert.format = "VST3";
    insert.identifier = "EQ";
    insert.sourceInstanceID = "insert-1";
    dialog.inserts = {insert};
    QVXSend send("FX");
    send.slot = 0;
    send.destinationBusId = 2;
    dialog.sends = {send};
    QVXMIDIClip midiClip;
    midiClip.sourceID = "m1";
    midiClip.lengthTick = 960000;
    dialog.midiClips = {midiClip};

    QVXTrack fxReturn("t2", "FX Return");
    fxReturn.setKindName("aux");
    fxReturn.format = "stereo";
    fxReturn.ownedBusId = 2;
    fxReturn.input = "FX";
    fxReturn.inputBusId = 2;
    fxReturn.output = "Main";
    fxReturn.outputBusId = 1;

    session.tracks = {dialog, fxReturn};

    QVXGroup group("Dialog", {"t1"}, false, true);
    group.id = "g1";
    group.members = {QVXGroupMembership("t1")};
    session.groups = {group};
    return session;
}

}  // namespace mavrelund::testing
