-- Run by Ardour's Lua session tool (ardour7-lua), from tools/ardour-render:
--   new_session.lua TOOLS SESSION IN.wav RATE
-- Makes a session in the new folder SESSION, named as the folder, at RATE Hz
-- (0: the rate of IN, which is read whole so that a bad input fails here, before
-- anything else), with one stereo track, "input", and saves it. A session is
-- made, closed and opened again by two runs: in one run, Ardour 7.3 crashes or
-- hangs when it opens a session after closing another.
local tools, folder, input_path, rate = arg[1], arg[2], arg[3], tonumber(arg[4])
local wav = dofile(tools .. "/wav.lua")

local function make()
  local input = wav.read_channels(input_path)
  if rate == 0 then rate = input.rate end
  if not create_session(folder, folder:match("([^/]+)/*$"), rate) then
    error("Ardour could not create a session at " .. rate .. " Hz", 0)
  end
  local tracks = Session:new_audio_track(2, 2, nil, 1, "input", ARDOUR.PresentationInfo.max_order,
    ARDOUR.TrackMode.Normal, true)
  if tracks:size() ~= 1 then error("Ardour could not add a stereo track", 0) end
  Session:save_state("", false, false, false, false, false)
end

local ok, problem = pcall(make)
if not ok then
  io.stderr:write("ardour-render: " .. tostring(problem) .. "\n")
  error("no session", 0)
end
