-- Places a stereo recording on the track's playlist by writing the closed
-- session's file: Ardour 7.3's Lua has no import without its editor. Each channel
-- is a mono file of its own in the session's audio folder, as Ardour keeps its
-- own recordings and bounces.
local session_file = {}

-- Ardour 7 keeps audio time in superclock ticks, 282240000 a second: a whole
-- number of ticks per sample at every rate we render at.
local SUPERCLOCK_RATE = 282240000

local function replace_once(text, pattern, replacement, what)
  local result, count = text:gsub(pattern, replacement, 1)
  if count ~= 1 then error("the session file has no " .. what .. " (Ardour's format changed?)", 0) end
  return result
end

local function source(id, file)
  return string.format('    <Source name="%s" type="audio" flags="" id="%d" natural-position="a0" channel="0" ' ..
    'origin="" gain="1"/>\n', file, id)
end

-- Gain, envelope and both fades off: the region gives its sources' samples
-- unchanged (Ardour's own regions fade in and out over 64 samples).
local function region(id, sources, frames, rate)
  local length = frames * (SUPERCLOCK_RATE // rate)
  return string.format('      <Region name="input" muted="0" opaque="1" locked="0" video-locked="0" automatic="0" ' ..
    'whole-file="0" import="0" external="0" sync-marked="0" left-of-split="0" right-of-split="0" hidden="0" ' ..
    'position-locked="0" valid-transients="0" start="a0" length="a%d@a0" sync-position="a0" ancestral-start="a0" ' ..
    'ancestral-length="a0@a0" stretch="1" shift="1" layering-index="0" contents="0" envelope-active="0" ' ..
    'default-fade-in="0" default-fade-out="0" fade-in-active="0" fade-out-active="0" scale-amplitude="1" ' ..
    'id="%d" type="audio" first-edit="nothing" source-0="%d" source-1="%d" master-source-0="%d" ' ..
    'master-source-1="%d" channels="2"/>\n', length, id, sources[1], sources[2], sources[1], sources[2])
end

local function read(path)
  local file = assert(io.open(path, "rb"))
  local text = file:read("a")
  file:close()
  return text
end

-- The session's sample rate, in Hz.
function session_file.rate(path)
  local rate = tonumber(read(path):match('<Session [^>]*sample%-rate="(%d+)"'))
  if not rate then error("the session file has no sample rate", 0) end
  return rate
end

-- path: the session file; files: the two mono files' names in its audio folder;
-- playlist: the track's playlist name.
function session_file.place_recording(path, files, playlist, frames)
  local text = read(path)
  local rate = session_file.rate(path)
  if SUPERCLOCK_RATE % rate ~= 0 then error("a rate of " .. rate .. " Hz is not a whole number of ticks", 0) end
  -- New objects take the ids after the session's counter, which moves past them.
  local counter = tonumber(text:match('<Session [^>]*id%-counter="(%d+)"'))
  if not counter then error("the session file has no id-counter", 0) end
  local left, right, placed = counter + 1, counter + 2, counter + 3
  text = replace_once(text, '(<Session [^>]*id%-counter=")%d+', function(head) return head .. (placed + 1) end,
    "id-counter")
  text = replace_once(text, "<Sources/>", function()
    return "<Sources>\n" .. source(left, files[1]) .. source(right, files[2]) .. "  </Sources>"
  end, "empty source list")
  local opening = '(<Playlist [^>]*name="' .. playlist:gsub("%p", "%%%0") .. '"[^>]*)/>'
  text = replace_once(text, opening, function(head)
    return head .. ">\n" .. region(placed, { left, right }, frames, rate) .. "    </Playlist>"
  end, "empty playlist " .. playlist)
  file = assert(io.open(path, "wb"))
  assert(file:write(text))
  assert(file:close())
end

return session_file
