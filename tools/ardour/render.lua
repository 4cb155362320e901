-- Run by Ardour's Lua session tool (ardour7-lua), from tools/ardour-render:
--   render.lua TOOLS SESSION IN.wav OUT.wav PROGRAM [INDEX=VALUE ...]
-- Gives the track "input" of the saved session in SESSION (new_session.lua's) a
-- recording of IN from sample 0 and opens the session; puts the one LXVST
-- plug-in Ardour knows of first on the track, chooses PROGRAM (-1: the plug-in's
-- own) and then sets each parameter, and bounces the track up to and including
-- the plug-in into OUT. A failure writes a message that names it and raises an
-- error (ardour7-lua exits 1).
local tools, folder, input_path, output_path = arg[1], arg[2], arg[3], arg[4]
local program = tonumber(arg[5])
local wav = dofile(tools .. "/wav.lua")
local session_file = dofile(tools .. "/session_file.lua")

-- Ardour names the session and its audio folder after the session's folder.
local NAME = folder:match("([^/]+)/*$")

local function fail(message) error(message, 0) end

local function parameters()
  local list = {}
  for i = 6, #arg do
    local index, value = arg[i]:match("^(%d+)=(.+)$")
    if not (index and tonumber(value)) then fail("--param " .. arg[i] .. ": not INDEX=VALUE") end
    list[#list + 1] = { index = tonumber(index), value = tonumber(value), text = arg[i] }
  end
  return list
end

-- The session, its track playing the input.
local function open_session_with(input)
  local state = folder .. "/" .. NAME .. ".ardour"
  local rate = session_file.rate(state)
  local audio = folder .. "/interchange/" .. NAME .. "/audiofiles/"
  local files = { "input-left.wav", "input-right.wav" }
  for channel = 1, 2 do wav.write_mono_float(audio .. files[channel], rate, input.channels[channel]) end
  session_file.place_recording(state, files, "input", input.frames)
  if not load_session(folder, NAME) then fail("Ardour could not open the session") end
  return Session:route_by_name("input"):to_track(), rate
end

-- The private plug-in folder holds only the plug-in under test.
local function plugin_info()
  local found
  for info in ARDOUR.LuaAPI.list_plugins():iter() do
    if info.type == ARDOUR.PluginType.LXVST then
      if found then fail("Ardour lists more than one LXVST plug-in: " .. found.name .. ", " .. info.name) end
      found = info
    end
  end
  if not found then fail("Ardour found no LXVST plug-in (was it scanned, and does it load?)") end
  return found
end

-- Ardour lists a VST's own programs as its presets "VST:<unique id>:<program, 4 digits>";
-- loading one calls effSetProgram between effBeginSetProgram and effEndSetProgram.
local function choose_program(insert)
  local plugin = insert:to_insert():plugin(0)
  local preset = plugin:preset_by_uri(string.format("VST:%s:%04d", plugin:unique_id(), program))
  if not preset then fail("the plug-in has no program " .. program) end
  if not plugin:load_preset(preset) then fail("Ardour could not load program " .. program) end
  return preset.label
end

-- Ardour 7.3 crashes when asked to set a parameter the plug-in does not have.
local function set_parameters(insert)
  local count = insert:to_insert():plugin(0):parameter_count()
  for _, parameter in ipairs(parameters()) do
    if parameter.index >= count then
      fail("--param " .. parameter.text .. ": the plug-in has no such parameter (it has 0 to " .. count - 1 .. ")")
    end
    if not ARDOUR.LuaAPI.set_processor_param(insert, parameter.index, parameter.value) then
      fail("--param " .. parameter.text .. ": Ardour refused the value (a VST parameter takes 0 to 1)")
    end
  end
end

local function render()
  local input = wav.read_channels(input_path)
  local track, rate = open_session_with(input)
  local info = plugin_info()
  local insert = ARDOUR.LuaAPI.new_plugin(Session, info.unique_id, ARDOUR.PluginType.LXVST, "")
  if insert:isnil() then fail("Ardour could not instantiate " .. info.name) end
  if track:add_processor_by_index(insert, 0, nil, true) ~= 0 then fail("Ardour could not insert " .. info.name) end
  local label = program >= 0 and choose_program(insert) or nil
  set_parameters(insert)
  local region = track:bounce_range(0, input.frames, ARDOUR.InterThreadInfo(), insert, true, "rendered")
  if region:isnil() then fail("Ardour's bounce gave no region") end
  local frames = region:length():samples()
  if frames ~= input.frames then fail("Ardour bounced " .. frames .. " frames of " .. input.frames) end
  local channels = {}
  for channel = 1, 2 do
    channels[channel] = wav.read_mono_float(region:source(channel - 1):to_filesource():path())
    if #channels[channel] ~= 4 * frames then
      fail("Ardour's bounce file of channel " .. channel .. " holds " .. #channels[channel] // 4 .. " frames")
    end
  end
  wav.write_stereo_float(output_path, rate, channels[1], channels[2])
  print(string.format("ardour-render: %s (LXVST %s), %d frames at %d Hz, latency %d, program %s", info.name,
    info.unique_id, frames, rate, insert:signal_latency(), label and (program .. ' "' .. label .. '"') or "unchanged"))
end

local ok, problem = pcall(render)
if not ok then
  io.stderr:write("ardour-render: " .. tostring(problem) .. "\n")
  error("render failed", 0)
end
